/*
 * Keeps the state of hooks in slots of the rendering instance, handed out in the order of the
 * calls. Memos and effects are kept there as observers, which a cell write reaches through
 * cell_written().
 */
#include "webui/hooks.h"

#include "webui/instance.h"
#include "webui/runtime.h"

namespace webui {

namespace detail {
namespace {

struct Memo final : Observer {
  explicit Memo(Instance& owner) : owner(owner) {}
  void cell_written() override {
    // Only marks the result as outdated and notifies the owner; the computing waits for the next
    // use_memo() call.
    stale = true;
    owner.cell_written();
  }

  Instance& owner;
  bool stale = false;
};

Instance& rendering_instance() {
  if (!context().hooks_allowed) misuse("hooks are only called while a component renders");
  return *context().owner;
}

template <class T>
T& use_observer() {
  auto& observer = use_slot<std::shared_ptr<T>>();
  if (!observer) observer = std::make_shared<T>(rendering_instance());
  return *observer;
}

}  // namespace

void* next_slot(const SlotType& type) {
  Instance& instance = rendering_instance();
  size_t index = instance.slots_used++;
  bool first_render = instance.run == 1;
  // Slots are added only in the first run. Later, an index past the end or another type shows that
  // the calls have changed.
  if (first_render) instance.slots.push_back({&type, {type.create(), type.destroy}});
  if (index >= instance.slots.size() || instance.slots[index].type != &type) {
    misuse("every render calls the same hooks in the same order");
  }
  return instance.slots[index].state.get();
}

void use_effect(bool key_changed, Function<void()> effect) {
  Effect& state = use_observer<Effect>();
  // The body is empty only before the first render has stored one, so this must be read before the
  // assignment.
  bool first_render = !state.body;
  state.body = std::move(effect);
  if (first_render || key_changed) state.cell_written();
}

void use_memo(bool key_changed, const Function<void()>& compute) {
  Memo& memo = use_observer<Memo>();
  if (!key_changed && !memo.stale) return;
  // Cleared before computing, so that a write during compute() marks the memo stale again.
  memo.stale = false;
  ++memo.run;
  Enter enter({.owner = &memo.owner, .observer = &memo});
  compute();
}

}  // namespace detail

void use_effect(Function<void()> effect) { detail::use_effect(false, std::move(effect)); }

void use_drop(Function<void()> guard) {
  detail::rendering_instance().drop_guards.push_back(std::move(guard));
}

void use_link_opener(Callback<std::string> opener) {
  const auto latest = use_callback<std::string>([opener](std::string address) { opener(address); });
  // Registered once, on the first render; that is enough because `latest` stays the same callback
  // and runs the newest closure.
  if (!std::exchange(detail::use_slot<bool>(), true)) Runtime::current().set_link_opener(latest);
  use_drop([] { Runtime::current().set_link_opener({}); });
}

}  // namespace webui
