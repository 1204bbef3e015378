/*
 * Keeps the page's "light" class in step with a pair of signals. A task feeds the system's colour
 * scheme into `light` until `by_hand` is set, and an effect that reads `light` toggles the class,
 * so the system's changes and the user's reach the page by the same path.
 */
#include "hearthframe/src/ui/theme.h"

#include <fmt/core.h>

#include "base/json.h"
#include "webui/script.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;

Task<> follow_system_theme_task(ThemeState theme) {
  // The script never returns, so that `mq`, and with it the listener, is never collected.
  const Script system_scheme = evaluate(
      "const mq = window.matchMedia('(prefers-color-scheme: light)'); send(mq.matches); "
      "mq.addEventListener('change', (e) => send(e.matches)); await new Promise(() => {});");
  while (true) {
    const ScriptValue light = AWAIT(system_scheme.receive());
    if (!light || !light->is_boolean()) co_return;
    // Checked anew for each value, so a choice made while the task waits counts too; later values
    // are received and dropped.
    if (!theme.by_hand.peek()) theme.light.set(light->get<bool>());
  }
}

void apply_theme_class(bool light) {
  run_script(fmt::format("document.body.classList.toggle('light', {});", light));
}

}  // namespace

ThemeState use_theme() {
  const ThemeState theme{use_signal(false), use_signal(false)};
  use_task(follow_system_theme_task, theme);
  use_effect([theme] { apply_theme_class(theme.light.read()); });
  return theme;
}

void toggle_theme(const ThemeState& theme) {
  theme.by_hand.set(true);
  theme.light.set(!theme.light.peek());
}

}  // namespace hearthframe
