#pragma once

#include "webui/function.h"
#include "webui/scope.h"

namespace webui {

/// A handler, as a property or as a listener. It runs on behalf of the component that made it, so a
/// task it spawns belongs to that component and not to the child that called it. The closure may
/// leave out the arguments. Calling an empty callback does nothing. Compares by identity: see
/// use_callback.
template <class... Args>
class Callback {
 public:
  Callback() = default;
  template <class F>
  requires(!std::is_same_v<F, Callback> && (std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>))
      Callback(F closure)
      : maker_(Scope::current()) {
    if constexpr (std::is_invocable_v<F&, Args...>) {
      function_ = static_cast<F&&>(closure);
    } else {
      function_ = [closure = static_cast<F&&>(closure)](Args...) mutable { closure(); };
    }
  }

  void operator()(Args... args) const {
    if (!function_) return;
    detail::Enter enter({.owner = maker_.resolve()});
    function_(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(function_); }
  bool operator==(const Callback& other) const { return function_ == other.function_; }

 private:
  Function<void(Args...)> function_;
  Scope maker_;
};

}  // namespace webui
