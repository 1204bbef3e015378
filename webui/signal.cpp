/*
 * Records which observer read a cell in which run, and tells those still in that run when the cell
 * is written. Signal calls notify() before it changes the value.
 */
#include "webui/signal.h"

#include "webui/instance.h"

namespace webui::detail {

Cell::~Cell() = default;

void Cell::subscribe() {
  require_main_thread();
  Observer* reader = context().observer;
  if (!reader) return;
  // Repeated reads in a row, as in a loop, share one entry.
  if (!subscriptions_.empty() && subscriptions_.back().observer.lock().get() == reader) {
    subscriptions_.back().run = reader->run;
    return;
  }
  // A cell that is never written would otherwise collect lapsed subscriptions for ever.
  if (subscriptions_.size() == subscriptions_.capacity()) {
    std::erase_if(subscriptions_, [](const Subscription& subscription) {
      auto observer = subscription.observer.lock();
      return !observer || observer->run != subscription.run;
    });
    // With 8 live entries this makes room for 16, so sweeps stay rare.
    subscriptions_.reserve(2 * subscriptions_.size());
  }
  subscriptions_.push_back({reader->weak_from_this(), reader->run});
}

void Cell::notify() {
  require_main_thread();
  for (const Subscription& subscription : subscriptions_) {
    auto observer = subscription.observer.lock();
    if (observer && observer->run == subscription.run) observer->cell_written();
  }
  // An observer that runs again subscribes afresh by reading.
  subscriptions_.clear();
}

}  // namespace webui::detail
