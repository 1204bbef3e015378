/*
 * Keeps, per thread, the context that says for whom code runs; Enter swaps it for a block and then
 * puts the outer one back, so blocks nest.
 */
#include "webui/scope.h"

#include <cstdio>
#include <cstdlib>

#include "webui/runtime.h"

namespace webui {

namespace detail {
namespace {
thread_local Context current_context;
}

const Context& context() { return current_context; }

Enter::Enter(Context entered) : outer_(std::exchange(current_context, entered)) {}
Enter::~Enter() { current_context = outer_; }

void misuse(const char* rule) {
  std::fprintf(stderr, "webui: broken rule: %s\n", rule);
  std::abort();
}
}  // namespace detail

// Without an owner the scope stays unnamed, and resolve() then looks up the owner at the time of
// its call.
Scope Scope::current() {
  Scope scope;
  if (detail::Instance* owner = detail::context().owner) {
    scope.instance_ = owner->shared();
    scope.named_ = true;
  }
  return scope;
}

Scope Scope::root() {
  detail::Enter enter({.owner = &Runtime::current().root()});
  return current();
}

detail::Instance* Scope::resolve() const { return named_ ? instance_.lock().get() : detail::context().owner; }

// Compares ownership, so it also works after the instance is gone.
bool Scope::operator==(const Scope& other) const {
  return !instance_.owner_before(other.instance_) && !other.instance_.owner_before(instance_);
}

}  // namespace webui
