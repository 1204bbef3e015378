/*
 * Keeps keys and button events from overtaking each other on their way to the page, by comparing
 * counts of what was sent with what the page reports as handled. Input that admits refuses goes to
 * hold and leaves in order when page_handled or the timer calls release. If no report brings
 * progress for a whole wait, the missing input is given up.
 */
#include "webui/gtk/input_order.h"

#include <algorithm>

namespace webui::gtk {

bool InputOrder::Count::report(std::uint64_t count) {
  reported = std::max(reported, count);
  if (count + missed <= handled) return false;
  handled = count + missed;
  return true;
}

// With 5 sent and 3 reported, missed goes from 0 to 2. If one more is sent, the page's report of 4
// counts as 4 + 2 = 6, which matches what was sent.
void InputOrder::Count::give_up() {
  // What the page has not reported by now, it never will: go on without it.
  missed = sent - std::min(reported, sent - missed);
  handled = sent;
}

// Keys wait for buttons; buttons and close wait for both; the remaining kind is held just behind
// something else.
bool InputOrder::waits(Kind kind) const {
  if (kind == Kind::key_press) return !buttons_.caught_up();
  return (kind == Kind::button || kind == Kind::close) && !(keys_.caught_up() && buttons_.caught_up());
}

void InputOrder::count_sent(Kind kind) {
  if (kind == Kind::key_press) ++keys_.sent;
  if (kind == Kind::button) ++buttons_.sent;
}

bool InputOrder::admits(Kind kind) {
  if (!held_.empty() || waits(kind)) return false;
  count_sent(kind);
  return true;
}

void InputOrder::hold(Kind kind, Function<void()> deliver, Function<bool()> reaches_page) {
  held_.push_back({kind, std::move(deliver), std::move(reaches_page)});
  if (held_.size() == 1) wait();
}

void InputOrder::page_handled(Counts handled) {
  if (keys_.report(handled.keys)) progressed_ = true;
  if (buttons_.report(handled.buttons)) progressed_ = true;
  release();
}

void InputOrder::release() {
  // A delivery may run a nested main loop, which may report again: the outer loop goes on from there.
  if (held_.empty() || std::exchange(releasing_, true)) return;
  while (!held_.empty()) {
    if (waits(held_.front().kind)) {
      wait();
      break;
    }
    Held next = std::move(held_.front());
    held_.pop_front();
    // Input that goes to a dialog instead is delivered but not counted, as the page will never
    // report it.
    if (next.reaches_page()) count_sent(next.kind);
    next.deliver();
  }
  releasing_ = false;
}

void InputOrder::wait() {
  if (keys_.asked < keys_.sent || buttons_.asked < buttons_.sent) {
    keys_.asked = keys_.sent;
    buttons_.asked = buttons_.sent;
    page_.ask({keys_.sent - keys_.missed, buttons_.sent - buttons_.missed});
  }
  if (std::exchange(checking_, true)) return;
  progressed_ = false;
  page_.later(current_patience(), [this] { check_progress(); });
}

std::chrono::milliseconds InputOrder::current_patience() const {
  const bool closing = std::ranges::any_of(held_, [](const Held& held) { return held.kind == Kind::close; });
  return closing ? close_patience : patience;
}

void InputOrder::check_progress() {
  checking_ = false;
  if (held_.empty()) return;
  if (std::exchange(progressed_, false)) {
    checking_ = true;
    page_.later(current_patience(), [this] { check_progress(); });
    return;
  }
  keys_.give_up();
  buttons_.give_up();
  release();
}

}  // namespace webui::gtk
