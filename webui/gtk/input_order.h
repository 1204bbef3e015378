#pragma once

// WebKit hands the page key presses one at a time, each once the page has handled the one before, and
// mouse buttons the same way on a queue of their own. So either can overtake the other: a click made just
// after fast typing reached the page before the last keys, which then went to the button it focused, and
// its listener saw the text without them; keys typed just after a click on a field went to the element
// that had the focus before. And a click that comes before the program has answered the one before it
// lands on the page as it was: on the field that the answer replaces. So here a key waits until the page
// has handled every button pressed or released before it, a button waits for all the keys and buttons
// before it, and whatever comes after a waiting event waits behind it. Keys behind keys go at once, for
// speed: WebKit keeps their order. The window manager's request to close waits as a button does, so that
// the keys typed before it are in the page, and their input with the program, when the window closes.

#include <chrono>
#include <cstdint>
#include <deque>

#include "webui/function.h"

namespace webui::gtk {

class InputOrder {
 public:
  enum class Kind {
    key_press,
    button,  ///< A press or a release.
    other,   ///< Any other input, such as a key release or a motion: it only keeps its place.
    close,   ///< The request to close the window: it waits for all input before it, and is not counted.
  };

  /// Key presses, and button presses and releases.
  struct Counts {
    std::uint64_t keys = 0;
    std::uint64_t buttons = 0;
    bool operator==(const Counts&) const = default;
  };

  struct Page {
    /// To call `page_handled` once the page has handled this many, and at each on the way.
    Function<void(Counts)> ask;
    /// Runs the function after `patience`, in the main loop.
    Function<void(std::chrono::milliseconds, Function<void()>)> later;
  };

  /// A page that reports nothing for this long while an event waits will not report what it waits for:
  /// the web view kept an event to itself. The event goes then.
  static constexpr std::chrono::milliseconds patience{500};
  /// The same while a close waits: a busy machine may starve the page for a while, and what it has not
  /// handled by the close is lost.
  static constexpr std::chrono::milliseconds close_patience{4000};

  explicit InputOrder(Page page) : page_(std::move(page)) {}
  InputOrder(const InputOrder&) = delete;

  /// Whether an input event may go to the page at once. One that may not is to be handed to `hold`,
  /// which delivers it in its turn. It counts as sent to the page only when `reaches_page` still says so
  /// then: a list that opened meanwhile takes it, and the page never reports it.
  bool admits(Kind kind);
  void hold(Kind kind, Function<void()> deliver, Function<bool()> reaches_page);

  /// What the page has handled so far.
  void page_handled(Counts handled);

 private:
  struct Count {
    std::uint64_t sent = 0;
    std::uint64_t handled = 0;
    std::uint64_t asked = 0;
    std::uint64_t reported = 0;  ///< By the page, which does not count what it missed.
    std::uint64_t missed = 0;

    bool caught_up() const { return handled >= sent; }
    bool report(std::uint64_t count);
    void give_up();
  };

  bool waits(Kind kind) const;
  void count_sent(Kind kind);
  void release();
  void wait();
  void check_progress();
  std::chrono::milliseconds current_patience() const;

  Page page_;
  Count keys_;
  Count buttons_;
  bool progressed_ = false;
  bool checking_ = false;
  bool releasing_ = false;
  struct Held {
    Kind kind;
    Function<void()> deliver;
    Function<bool()> reaches_page;
  };
  std::deque<Held> held_;
};

}  // namespace webui::gtk
