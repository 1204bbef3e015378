/*
 * Runs renders and effects as observers of the cells they read, and ends a component's tasks,
 * guards and hooks. A written cell only queues its observer with the runtime, once until it has
 * run.
 */
#include "webui/instance.h"

#include "webui/runtime.h"

namespace webui::detail {

Node Instance::render(const ComponentCall& call) {
  dirty = false;
  slots_used = 0;
  drop_guards.clear();
  ++run;
  Enter enter({.owner = this, .observer = this, .hooks_allowed = true});
  Node markup = call.render();
  if (slots_used != slots.size()) misuse("every render calls the same hooks in the same order");
  return markup;
}

void Instance::unmount() {
  // Comes first, so that Runtime::render skips this instance if a guard below writes one of its
  // cells.
  place = nullptr;
  Enter enter({.owner = this});
  tasks.clear();
  for (const auto& guard : std::exchange(drop_guards, {})) guard();
  slots.clear();
}

void Instance::cell_written() {
  if (!std::exchange(dirty, true)) runtime.schedule_render(shared());
}

void Effect::cell_written() {
  if (!std::exchange(queued, true)) {
    owner.runtime.schedule_effect(std::static_pointer_cast<Effect>(shared_from_this()));
  }
}

void Effect::execute() {
  // Cleared before the body, so that a write during the run can queue the effect again.
  queued = false;
  ++run;
  Enter enter({.owner = &owner, .observer = this});
  body();
}

}  // namespace webui::detail
