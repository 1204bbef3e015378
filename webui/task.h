#pragma once

#include <chrono>
#include <coroutine>
#include <optional>
#include <span>
#include <string_view>

#include "webui/function.h"
#include "webui/scope.h"

/// Within a Task, waits for a Future or another Task and gives its value:
///
///     auto outcome = AWAIT(blocking([path] { return publish(path); }));
///
/// g++ 12 destroys the members of closures and aggregates twice when they are temporaries of a
/// co_await expression. AWAIT builds its operand in an ordinary function, and a bare co_await does not
/// compile. What stands around it is still exposed, so let AWAIT be a whole statement or the whole
/// right-hand side of one.
#define AWAIT(...) (co_await ::webui::detail::guarded([&] { return __VA_ARGS__; }))

namespace webui {

template <class T>
class Task;

namespace detail {

struct RunningTask;
struct Unit {};
template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

/// Where a task waits. Waking a task that has been cancelled does nothing.
class Waiter {
 public:
  void suspend(std::coroutine_handle<> coroutine);
  void wake();

 private:
  std::weak_ptr<RunningTask> task_;
  std::coroutine_handle<> coroutine_;
};

template <class T>
struct FutureState {
  std::optional<Stored<T>> value;
  Waiter waiter;

  void resolve(Stored<T> result) {
    value.emplace(std::move(result));
    waiter.wake();
  }
};

template <class Awaitable>
class Guarded {
 public:
  template <class Make>
  Guarded(std::in_place_t, Make& make) : awaitable_(make()) {}
  Guarded(Guarded&&) = default;

  bool await_ready() { return awaitable_.start(); }
  void await_suspend(std::coroutine_handle<> waiting) { awaitable_.suspend(waiting); }
  auto await_resume() { return awaitable_.take(); }

 private:
  Awaitable awaitable_;
};

template <class Make>
auto guarded(Make make) {
  return Guarded<decltype(make())>(std::in_place, make);
}

struct PromiseBase {
  struct ResumeCaller {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> finished) noexcept {
      return finished.promise().caller;
    }
    void await_resume() noexcept {}
  };

  std::suspend_always initial_suspend() noexcept { return {}; }
  ResumeCaller final_suspend() noexcept { return {}; }
  void unhandled_exception() { misuse("no exception leaves a task"); }

  template <class Awaitable>
  Guarded<Awaitable> await_transform(Guarded<Awaitable>&& guarded) {
    return std::move(guarded);
  }
  template <class Other>
  std::suspend_never await_transform(Other&&) {
    static_assert(sizeof(Other) == 0, "write AWAIT(x) in place of co_await x");
    return {};
  }

  std::coroutine_handle<> caller = std::noop_coroutine();
};

template <class T>
struct Promise : PromiseBase {
  Task<T> get_return_object() { return Task<T>(std::coroutine_handle<Promise>::from_promise(*this)); }
  void return_value(T result) { value.emplace(std::move(result)); }
  std::optional<T> value;
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};

template <class T>
inline constexpr bool borrows = std::is_reference_v<T> || std::is_same_v<T, std::string_view>;
template <class T, size_t extent>
inline constexpr bool borrows<std::span<T, extent>> = true;

/// Runs `job` on the blocking pool, then `done` on the main thread, where both are destroyed.
void start_job(Function<void()> job, Function<void()> done);

}  // namespace detail

/// The value of something that is already under way. One task may AWAIT it, once.
template <class T = void>
class Future {
 public:
  explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}
  /// Whether AWAIT would go on without waiting.
  bool ready() const { return state_->value.has_value(); }

 private:
  friend class detail::Guarded<Future>;
  bool start() { return ready(); }
  void suspend(std::coroutine_handle<> waiting) { state_->waiter.suspend(waiting); }
  T take() { return static_cast<T>(std::move(*state_->value)); }

  std::shared_ptr<detail::FutureState<T>> state_;
};

/// The return type of a coroutine on the main thread. It starts when it is spawned or awaited. It must
/// be a free function that takes its parameters by value; a lambda's captures, a reference or a view
/// would dangle, so those do not compile.
template <class T = void>
class [[nodiscard]] Task {
 public:
  explicit Task(std::coroutine_handle<detail::Promise<T>> coroutine) : coroutine_(coroutine) {}
  Task(Task&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
  ~Task() {
    if (coroutine_) coroutine_.destroy();
  }

 private:
  friend class detail::Guarded<Task>;
  friend struct detail::RunningTask;
  bool start() {
    coroutine_.resume();
    return coroutine_.done();
  }
  void suspend(std::coroutine_handle<> waiting) { coroutine_.promise().caller = waiting; }
  T take() {
    if constexpr (!std::is_void_v<T>) return std::move(*coroutine_.promise().value);
  }

  std::coroutine_handle<detail::Promise<T>> coroutine_;
};

/// Starts `task` once the running handler, effect or render has returned. It belongs to the current
/// component, and is cancelled (destroyed where it waits) when that unmounts.
void spawn(Task<> task);
/// The same for a task that belongs to `owner`, usually an ancestor.
void spawn(const Scope& owner, Task<> task);

Future<> sleep_for(std::chrono::milliseconds duration);

/// Starts `job` on the blocking pool, for file work, commands and HTTP requests. It runs to its end even
/// if the task is cancelled, so it must capture by value; it must not touch cells.
template <class Job>
auto blocking(Job job) {
  using T = std::remove_cvref_t<decltype(job())>;
  auto state = std::make_shared<detail::FutureState<T>>();
  auto result = std::make_shared<std::optional<detail::Stored<T>>>();
  detail::start_job(
      [job = std::move(job), result]() mutable {
        if constexpr (std::is_void_v<T>) {
          job();
          result->emplace();
        } else {
          result->emplace(job());
        }
      },
      [state, result] { state->resolve(std::move(**result)); });
  return Future<T>(std::move(state));
}

}  // namespace webui

template <class T, class... Parameters>
struct std::coroutine_traits<webui::Task<T>, Parameters...> {
  static_assert(!(webui::detail::borrows<std::remove_cv_t<Parameters>> || ...),
                "a Task is a free function (no lambda, no member) that takes its parameters by value");
  using promise_type = webui::detail::Promise<T>;
};
