/*
 * Collects work in queues and does it in rounds. The `schedule_` methods add to a queue and call
 * `wake`, which asks the host for one `flush`; a round then resumes tasks, renders, runs effects
 * and starts scripts. The queues for tasks, renders and effects hold weak pointers, so whatever
 * has died in the meantime is skipped.
 */
#include "webui/runtime.h"

#include <algorithm>

namespace webui {
namespace {

/// Components that keep each other busy for longer than this let the window breathe in between.
constexpr int rounds_per_flush = 100;

std::vector<Runtime*> live_runtimes;

Node Root(const Function<Node()>& body) { return body(); }

}  // namespace

Runtime::Runtime(Host& host, Function<Node()> root)
    : host_(host), tree_(*this, component(Root, std::move(root))) {
  live_runtimes.push_back(this);
  // Queues the first render like a later one. This already calls Host::wake, so the host must be
  // ready for it during construction.
  tree_.root().cell_written();
}

Runtime::~Runtime() {
  flushing_ = true;  // Drop guards may write cells, which must not wake a host that is going away.
  tree_.unmount_all();
  std::erase(live_runtimes, this);
}

Runtime& Runtime::current() {
  detail::require_main_thread();
  if (detail::Instance* owner = detail::context().owner) return owner->runtime;
  if (live_runtimes.empty()) detail::misuse("there is no window");
  return *live_runtimes.back();
}

void Runtime::flush() {
  if (flushing_) return;
  flushing_ = true;
  // The flag is cleared before the round, so work that the round itself schedules sets it again
  // and gets another round.
  for (int round = 0; round < rounds_per_flush && std::exchange(work_due_, false); ++round) {
    resume_tasks();
    render();
    run_effects();
    // Scripts wait until no render is queued, so that the edits come before them.
    if (renders_.empty()) start_scripts();
  }
  flushing_ = false;
  // Called directly, because `wake` does nothing while the flag is still set.
  if (work_due_) host_.wake();
}

void Runtime::dispatch(PageEvent event) {
  detail::Enter enter({.owner = &root()});
  tree_.dispatch(event);
  wake();
}

std::shared_ptr<ScriptListener> Runtime::script_listener(ScriptId id) const {
  auto found = script_listeners_.find(id);
  return found == script_listeners_.end() ? nullptr : found->second.lock();
}

bool Runtime::open_link(const std::string& address) {
  if (!link_opener_) return false;
  link_opener_(address);
  wake();
  return true;
}

void Runtime::schedule_render(std::weak_ptr<detail::Instance> instance) {
  renders_.push_back(std::move(instance));
  wake();
}

void Runtime::schedule_effect(std::weak_ptr<detail::Effect> effect) {
  effects_.push_back(std::move(effect));
  wake();
}

void Runtime::schedule_resume(std::weak_ptr<detail::RunningTask> task, std::coroutine_handle<> coroutine) {
  resumes_.emplace_back(std::move(task), coroutine);
  wake();
}

void Runtime::schedule_script(std::string source, std::weak_ptr<ScriptListener> listener) {
  // Removes the entries of listeners that are gone, or the map would grow with every script.
  std::erase_if(script_listeners_, [](const auto& entry) { return entry.second.expired(); });
  script_listeners_[++last_script_] = std::move(listener);
  scripts_.emplace_back(last_script_, std::move(source));
  wake();
}

void Runtime::wake() {
  // Only the first piece of work asks the host; during a flush the loop picks it up.
  if (!std::exchange(work_due_, true) && !flushing_) host_.wake();
}

void Runtime::resume_tasks() {
  // The queue is emptied first, since a resumed task may add to it. The same holds for the queues
  // below.
  for (const auto& [weak_task, coroutine] : std::exchange(resumes_, {})) {
    // The lock keeps the task alive while it runs; the handle of a dead one must not be resumed.
    if (auto task = weak_task.lock()) task->resume(coroutine);
  }
}

void Runtime::render() {
  std::vector<std::shared_ptr<detail::Instance>> due;
  for (const auto& weak_instance : std::exchange(renders_, {})) {
    if (auto instance = weak_instance.lock()) due.push_back(std::move(instance));
  }
  // Ancestors first: they may unmount a descendant, or render it with new properties.
  std::ranges::stable_sort(due, {}, [](const auto& instance) { return instance->depth; });
  for (const auto& instance : due) {
    // If a parent at depth 1 has just rendered its child at depth 2, the child is no longer dirty
    // and does not run twice.
    if (instance->dirty && instance->place) tree_.render_again(*instance);
  }
  // Hands over the round's edits in one batch, ahead of the effects.
  if (auto edits = tree_.take_edits(); !edits.empty()) host_.apply(edits);
}

void Runtime::run_effects() {
  for (const auto& weak_effect : std::exchange(effects_, {})) {
    if (auto effect = weak_effect.lock()) effect->execute();
  }
}

void Runtime::start_scripts() {
  for (const auto& [id, source] : std::exchange(scripts_, {})) host_.start_script(id, source);
}

}  // namespace webui
