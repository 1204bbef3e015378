#pragma once

#include <list>

#include "webui/hooks.h"
#include "webui/node.h"

namespace webui {
class Runtime;
}

namespace webui::detail {

struct Mounted;

/// Code that subscribes to the cells it reads: a render, an effect or a memo.
struct Observer : std::enable_shared_from_this<Observer> {
  virtual ~Observer() = default;
  /// Must only schedule work: the cell is in the middle of its write.
  virtual void cell_written() = 0;

  std::uint64_t run = 0;  ///< Raised before each run, which ends the earlier subscriptions.
};

/// A component in the tree, with its hooks and tasks.
struct Instance final : Observer {
  Instance(Runtime& runtime, Mounted& place, int depth) : runtime(runtime), place(&place), depth(depth) {}

  std::shared_ptr<Instance> shared() { return std::static_pointer_cast<Instance>(shared_from_this()); }
  Node render(const ComponentCall& call);
  /// Cancels the tasks, runs the drop guards and lets go of the hooks.
  void unmount();
  void cell_written() override;

  struct Slot {
    const SlotType* type;
    std::unique_ptr<void, void (*)(void*)> state;
  };

  Runtime& runtime;
  Mounted* place;  ///< Null once unmounted.
  int depth;
  bool dirty = false;
  std::vector<Slot> slots;
  size_t slots_used = 0;
  std::vector<Function<void()>> drop_guards;
  std::list<std::shared_ptr<RunningTask>> tasks;
};

struct Effect final : Observer {
  explicit Effect(Instance& owner) : owner(owner) {}
  void cell_written() override;
  void execute();

  Instance& owner;
  Function<void()> body;
  bool queued = false;
};

/// A spawned task. Only its owner keeps it alive.
struct RunningTask : std::enable_shared_from_this<RunningTask> {
  RunningTask(Instance& owner, Task<> task) : owner(owner), task(std::move(task)) {}
  std::coroutine_handle<> start() const { return task.coroutine_; }
  /// Goes on at `coroutine`, which is the task or one that it awaits.
  void resume(std::coroutine_handle<> coroutine);

  Instance& owner;
  Task<> task;
};

/// Ends the process when called from a blocking job.
void require_main_thread();

}  // namespace webui::detail
