/*
 * Listens for Escape on the page's window and passes each press to a task, which calls the
 * component's callback. The listener sits in a page variable whose name is made once per
 * component, so that the cleanup removes that very listener.
 */
#include "hearthframe/src/ui/escape.h"

#include <fmt/core.h>

#include "base/json.h"
#include "webui/script.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;

/// Where the page keeps a listener; two windows that are open at once each have their own.
std::string new_listener_variable() {
  static uint64_t count = 0;
  return fmt::format("window._hearthEscape{}", count++);
}

Task<> escape_listener_task(std::string variable, Callback<> on_escape) {
  // Removes a listener already held under this name first, so that a second start does not report
  // each press twice.
  const Script presses =
      evaluate(fmt::format("if ({0}) window.removeEventListener('keydown', {0});"
                           "{0} = (e) => {{ if (e.key === 'Escape') send(true); }};"
                           "window.addEventListener('keydown', {0});",
                           variable));
  while (true) {
    const ScriptValue press = AWAIT(presses.receive());
    // Anything but a boolean ends the task.
    if (!press || !press->is_boolean()) co_return;
    on_escape();
  }
}

}  // namespace

void use_escape(Callback<> on_escape) {
  const std::string variable = use_once(new_listener_variable);
  use_task(escape_listener_task, variable, use_callback(std::move(on_escape)));
  use_drop([variable] {
    run_script(
        fmt::format("if ({0}) {{ window.removeEventListener('keydown', {0}); delete {0}; }}", variable));
  });
}

}  // namespace hearthframe
