#include "webui/gtk/input_order.h"

#include <algorithm>

namespace webui::gtk {

bool InputOrder::admits(Kind kind) {
  if (!held_.empty() || (kind == Kind::button && handled_ < pressed_)) return false;
  if (kind == Kind::key_press) ++pressed_;
  return true;
}

void InputOrder::hold(Kind kind, Function<void()> deliver) {
  held_.emplace_back(kind, std::move(deliver));
  if (held_.size() == 1) wait();
}

void InputOrder::page_handled(std::uint64_t keys) {
  reported_ = std::max(reported_, keys);
  if (keys + missed_ > handled_) {
    progressed_ = true;
    handled_ = keys + missed_;
  }
  release();
}

void InputOrder::release() {
  // A delivery may run a nested main loop, which may report again: the outer loop goes on from there.
  if (held_.empty() || std::exchange(releasing_, true)) return;
  while (!held_.empty()) {
    auto& [kind, deliver] = held_.front();
    if (kind == Kind::button && handled_ < pressed_) {
      wait();
      break;
    }
    if (kind == Kind::key_press) ++pressed_;
    Function<void()> next = std::move(deliver);
    held_.pop_front();
    next();
  }
  releasing_ = false;
}

void InputOrder::wait() {
  if (asked_ < pressed_) page_.ask((asked_ = pressed_) - missed_);
  if (std::exchange(checking_, true)) return;
  progressed_ = false;
  page_.later(patience, [this] { check_progress(); });
}

void InputOrder::check_progress() {
  checking_ = false;
  if (held_.empty()) return;
  if (std::exchange(progressed_, false)) {
    checking_ = true;
    page_.later(patience, [this] { check_progress(); });
    return;
  }
  // The keys the page has not reported by now, it never will: go on without them.
  missed_ = pressed_ - std::min(reported_, pressed_ - missed_);
  handled_ = pressed_;
  release();
}

}  // namespace webui::gtk
