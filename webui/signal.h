#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "webui/scope.h"

namespace webui {

namespace detail {
/// The part of a cell that does not depend on its type.
class Cell {
 public:
  virtual ~Cell();
  void subscribe();
  void notify();

 private:
  /// Lapses when the observer runs again, so nobody ever has to unsubscribe.
  struct Subscription {
    std::weak_ptr<Observer> observer;
    std::uint64_t run;
  };
  std::vector<Subscription> subscriptions_;
};
}  // namespace detail

/// A handle to a reactive cell. Copies share the cell, keep it alive and compare by identity, so a
/// handler or task may use one after the component that made it is gone. Main thread only.
///
/// read() and peek() refer into the cell: copy what must survive a write or an AWAIT.
template <class T>
class Signal {
 public:
  /// A new cell. Components get theirs from use_signal.
  Signal() : Signal(T()) {}
  explicit Signal(T value) : cell_(static_cast<detail::Cell*>(new Holder(std::move(value)))) {}
  // No move operations: a handle is never empty.
  Signal(const Signal&) = default;
  Signal& operator=(const Signal&) = default;

  /// The value; the render, effect or memo that asks runs again after the next write.
  const T& read() const {
    cell_->subscribe();
    return value();
  }
  /// The value, without subscribing.
  const T& peek() const { return value(); }

  /// Every write notifies, also of an equal value.
  void set(T next) const {
    cell_->notify();
    value() = std::move(next);
  }
  /// Changes the value in place through `change(T&)` and returns what that returns.
  template <class F>
  auto with_mut(F&& change) const {
    cell_->notify();
    return change(value());
  }
  /// Moves the value out and leaves `T()`.
  T take() const {
    cell_->notify();
    return std::exchange(value(), T());
  }

  bool operator==(const Signal&) const = default;

 private:
  struct Holder final : detail::Cell {
    explicit Holder(T&& initial) : value(std::move(initial)) {}
    T value;
  };
  T& value() const { return static_cast<Holder&>(*cell_).value; }

  std::shared_ptr<detail::Cell> cell_;
};

}  // namespace webui
