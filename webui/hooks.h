#pragma once

#include <optional>
#include <string>

#include "webui/callback.h"
#include "webui/signal.h"
#include "webui/task.h"

/// Hooks keep state from one render of a component instance to the next. They are told apart by the
/// order of the calls, so every render must call the same hooks: none in a branch or after an early
/// return.
namespace webui {

namespace detail {

struct SlotType {
  void* (*create)();
  void (*destroy)(void*);
};
template <class T>
inline constexpr SlotType slot_type{[]() -> void* { return new T(); },
                                    [](void* slot) { delete static_cast<T*>(slot); }};
void* next_slot(const SlotType& type);

template <class T>
T& use_slot() {
  return *static_cast<T*>(next_slot(slot_type<T>));
}

/// True on the first render and whenever `key` differs from that of the render before.
template <class Key>
bool use_changed(Key key) {
  auto& last = use_slot<std::optional<Key>>();
  if (last.has_value() && *last == key) return false;
  last.emplace(std::move(key));
  return true;
}

void use_effect(bool key_changed, Function<void()> effect);
void use_memo(bool key_changed, const Function<void()>& compute);

}  // namespace detail

/// What `make()` gave on the first render.
template <class Make>
const auto& use_once(Make&& make) {
  auto& slot = detail::use_slot<std::optional<std::remove_cvref_t<decltype(make())>>>();
  if (!slot) {
    detail::Enter untracked({.owner = detail::context().owner});
    slot.emplace(make());
  }
  return *slot;
}

/// The instance's own cell: `use_signal(false)`, `use_signal<std::optional<Post>>()`, or
/// `use_signal([&] { return load(); })` to compute the first value only once.
template <class T = void, class Initial>
auto use_signal(Initial&& initial) {
  if constexpr (std::is_invocable_v<Initial>) {
    using Value = std::conditional_t<std::is_void_v<T>, std::remove_cvref_t<decltype(initial())>, T>;
    return use_once([&] { return Signal<Value>(initial()); });
  } else {
    using Given = std::decay_t<Initial>;
    using Deduced = std::conditional_t<std::is_same_v<Given, const char*>, std::string, Given>;
    using Value = std::conditional_t<std::is_void_v<T>, Deduced, T>;
    return use_once([&] { return Signal<Value>(std::forward<Initial>(initial)); });
  }
}
template <class T>
Signal<T> use_signal() {
  return detail::use_slot<Signal<T>>();
}

/// Runs `effect` once the first render is in the page, and again after each write of a cell that it
/// read() in its last run. The closure of the latest render is the one that runs.
void use_effect(Function<void()> effect);
/// The same, and also whenever `key` (a property, say) changes.
template <class Key>
void use_effect(Key key, Function<void()> effect) {
  detail::use_effect(detail::use_changed(std::move(key)), std::move(effect));
}

/// What `compute()` gives, computed again only when `key` changed or a cell that it read() was written.
template <class Key, class Compute>
const auto& use_memo(Key key, Compute&& compute) {
  auto& slot = detail::use_slot<std::optional<std::remove_cvref_t<decltype(compute())>>>();
  detail::use_memo(detail::use_changed(std::move(key)), [&] { slot.emplace(compute()); });
  return *slot;
}
template <class Compute>
const auto& use_memo(Compute&& compute) {
  return use_memo(0, compute);
}

/// Spawns `task(arguments...)` on the first render.
template <class... Parameters>
void use_task(Task<> (*task)(Parameters...), const std::type_identity_t<Parameters>&... arguments) {
  if (!std::exchange(detail::use_slot<bool>(), true)) spawn(task(arguments...));
}

/// Runs the latest render's `guard` when the instance unmounts, also as the window closes.
void use_drop(Function<void()> guard);

/// While the instance is mounted, the links clicked in the page go to the latest render's `opener`
/// instead of the window's own: so that it can say when the desktop could not open one.
void use_link_opener(Callback<std::string> opener);

/// A callback that is the same on every render, so that a child which takes it can skip rendering, and
/// that runs the closure of the latest render.
template <class... Args, class F>
Callback<Args...> use_callback(F closure) {
  Signal<Callback<Args...>> latest = use_signal<Callback<Args...>>();
  latest.set(std::move(closure));
  return use_once([&] {
    return Callback<Args...>([latest](Args... args) { latest.peek()(std::forward<Args>(args)...); });
  });
}

}  // namespace webui
