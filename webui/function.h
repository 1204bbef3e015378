#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace webui {

template <class Signature>
class Function;

/// A shared closure. Copies are cheap and compare by identity, the closure may be move-only, and it
/// compiles much faster than std::function, which counts with a handler on every other line.
template <class R, class... Args>
class Function<R(Args...)> {
 public:
  Function() = default;
  template <class F>
  requires(!std::is_same_v<F, Function> && std::is_invocable_v<F&, Args...>) Function(F closure)
      : body_(static_cast<Body*>(new Closure<F>(static_cast<F&&>(closure)))) {}

  R operator()(Args... args) const {
    auto keep_alive = body_;  // The closure may replace the very Function that holds it.
    return keep_alive->call(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return body_ != nullptr; }
  bool operator==(const Function&) const = default;

 private:
  struct Body {
    virtual ~Body() = default;
    virtual R call(Args... args) = 0;
  };
  template <class F>
  struct Closure final : Body {
    explicit Closure(F&& f) : closure(static_cast<F&&>(f)) {}
    R call(Args... args) override { return static_cast<R>(closure(std::forward<Args>(args)...)); }
    F closure;
  };

  std::shared_ptr<Body> body_;
};

}  // namespace webui
