/*
 * Runs a task in the layout's scope while holding on to the calling screen's scope, so that once
 * the task ends it can tell whether that screen is still there to show the outcome.
 */
#include "src/screens/lasting_task.h"

namespace inkharbour {
namespace {

using namespace webui;

Task<> run_for_screen(Task<> task, Scope screen, Signal<std::string> status, Signal<std::string> notice) {
  AWAIT(std::move(task));
  if (!screen.resolve()) notice.set(status.peek());
}

}  // namespace

void spawn_lasting(const LayoutState& layout, const Signal<std::string>& status, Task<> task) {
  spawn(layout.scope, run_for_screen(std::move(task), Scope::current(), status, layout.notice));
}

}  // namespace inkharbour
