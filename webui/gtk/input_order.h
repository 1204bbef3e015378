#pragma once

// WebKit hands the page one key press at a time, each once the page has handled the one before, and
// mouse buttons on a queue of their own. A click made just after fast typing would therefore reach the
// page before the last keys: the field would lose its focus and those keys, and the click's listener would
// see the text without them. So a button waits here until the page has handled every key pressed before
// it, and whatever comes after the button waits behind it.

#include <chrono>
#include <cstdint>
#include <deque>

#include "webui/function.h"

namespace webui::gtk {

class InputOrder {
 public:
  enum class Kind {
    key_press,
    button,  ///< A press or release.
    other,   ///< Any other input, such as a key release or a motion: it only keeps its place.
  };

  struct Page {
    /// To call `page_handled` once the page has handled this many key presses, and at each key on the way.
    Function<void(std::uint64_t keys)> ask;
    /// Runs the function after `patience`, in the main loop.
    Function<void(std::chrono::milliseconds, Function<void()>)> later;
  };

  /// A page that reports no key for this long while a button waits will report none: the web view kept
  /// some, or an input method made keys of its own. The button goes then.
  static constexpr std::chrono::milliseconds patience{1000};

  explicit InputOrder(Page page) : page_(std::move(page)) {}
  InputOrder(const InputOrder&) = delete;

  /// Whether an input event may go to the page at once. One that may not is to be handed to `hold`,
  /// which delivers it in its turn.
  bool admits(Kind kind);
  void hold(Kind kind, Function<void()> deliver);

  /// The number of key presses that the page has handled so far.
  void page_handled(std::uint64_t keys);

 private:
  void release();
  void wait();
  void check_progress();

  Page page_;
  std::uint64_t pressed_ = 0;
  std::uint64_t handled_ = 0;
  std::uint64_t asked_ = 0;
  std::uint64_t reported_ = 0;  ///< By the page, which does not count what it missed.
  std::uint64_t missed_ = 0;
  bool progressed_ = false;
  bool checking_ = false;
  bool releasing_ = false;
  std::deque<std::pair<Kind, Function<void()>>> held_;
};

}  // namespace webui::gtk
