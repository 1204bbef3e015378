/*
 * Counts holds in one atomic number, raised when a guard is made and lowered by its deleter.
 */
#include "hearthframe/src/restart_guard.h"

#include <atomic>

namespace hearthframe {
namespace {

std::atomic<int> holds = 0;

}  // namespace

RestartGuard hold_off_restart() {
  ++holds;
  // A shared_ptr given a deleter runs it even for a null pointer, once, when the last copy goes.
  return RestartGuard(nullptr, [](const void*) { --holds; });
}

int restart_holds() { return holds; }

}  // namespace hearthframe
