/*
 * Runs coroutines on the main thread and connects them to the host's timers and job pool. A task
 * that waits leaves its handle in a Waiter; resolving the future wakes it, which queues a resume
 * with the runtime instead of running the task on the spot.
 */
#include "webui/task.h"

#include "webui/runtime.h"

namespace webui {

namespace detail {
namespace {
RunningTask* running_task = nullptr;
thread_local bool in_blocking_job = false;
}  // namespace

void require_main_thread() {
  if (in_blocking_job) misuse("a blocking job touches neither cells nor the window");
}

Task<void> Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise>::from_promise(*this));
}

void RunningTask::resume(std::coroutine_handle<> coroutine) {
  Enter enter({.owner = &owner});
  running_task = this;
  coroutine.resume();
  running_task = nullptr;
  // `coroutine` may be an awaited inner task, so the end is read from the handle that spawn()
  // started.
  if (start().done()) owner.tasks.remove(shared_from_this());
}

void Waiter::suspend(std::coroutine_handle<> coroutine) {
  if (!task_.expired()) misuse("only one task awaits a Future");
  task_ = running_task->weak_from_this();
  coroutine_ = coroutine;
}

// Clearing task_ makes a second wake do nothing, and lock() gives null once the task is cancelled.
void Waiter::wake() {
  if (auto task = std::exchange(task_, {}).lock()) task->owner.runtime.schedule_resume(task, coroutine_);
}

void start_job(Function<void()> job, Function<void()> done) {
  Runtime::current().host().start_job(
      [job = std::move(job)] {
        in_blocking_job = true;
        job();
        in_blocking_job = false;
      },
      std::move(done));
}

}  // namespace detail

void spawn(Task<> task) { spawn(Scope(), std::move(task)); }

void spawn(const Scope& owner, Task<> task) {
  detail::require_main_thread();
  detail::Instance* instance = owner.resolve();
  // If the owner is gone or has no place, the task is destroyed unstarted.
  if (!instance || !instance->place) return;
  auto running = std::make_shared<detail::RunningTask>(*instance, std::move(task));
  instance->tasks.push_back(running);
  instance->runtime.schedule_resume(running, running->start());
}

Future<> sleep_for(std::chrono::milliseconds duration) {
  auto state = std::make_shared<detail::FutureState<void>>();
  Runtime::current().host().start_timer(std::max(duration, std::chrono::milliseconds(0)),
                                        [state] { state->resolve({}); });
  return Future<>(state);
}

}  // namespace webui
