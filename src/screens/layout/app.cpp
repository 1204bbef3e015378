/*
 * Builds the root of the window: App creates the shared AppState once, from the saved settings and
 * the theme, and AppView draws everything from it. The site path in the settings is resolved and
 * checked before the cells are made, so the window never starts on a folder that failed the check.
 * Two effects then keep the last tab in the settings and set the window title.
 */
#include "src/screens/layout/app.h"

#include <fmt/core.h>

#include "hearthframe/src/ui/banners.h"
#include "src/program/hearth.h"
#include "src/screens/layout/main_layout.h"
#include "src/screens/layout/setup_screen.h"
#include "src/screens/stylesheet.h"
#include "src/site/site_bounds.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

AppState load_app_state(const hearthframe::ThemeState& theme) {
  auto config = load_app_config(platform::KeyringPrompt::allowed);
  // Settings of old may name the open site through a link, or with "..".
  if (config.project_path) config.project_path = site_folder_path(*config.project_path);
  // Settings of old may name a folder that can't be a site: the window then opens none.
  Result<> can_be;
  // can_be starts out as a success, so settings without a site path report no failure.
  if (config.project_path) can_be = check_site_folder(*config.project_path);
  if (!can_be) config.project_path.reset();
  const AppState app{.config = Signal(std::move(config)), .theme = theme};
  if (!can_be) app.open_error.set("Couldn't open the last site: " + can_be.error().full());
  app.tab.set(parse_tab(app.config.peek().last_tab));
  reload_posts(app);
  return app;
}

// Reading the tab makes the effect follow it, while the settings are only peeked at, so that other
// changes to them don't run it again.
void remember_last_tab(const AppState& app) {
  const std::string_view key = kTabKeys[app.tab.read()];
  // Without this, the first run of the effect would write back the tab that was just loaded.
  if (app.config.peek().last_tab == key) return;
  change_app_config(app, [&](AppConfig& config) { config.last_tab = key; });
}

Node SaveError(const Signal<std::string>& message) {
  if (message.read().empty()) return nothing;
  return div(cls("save-error"), attr("role", "alert"), span(message.read()),
             button(cls("modal-close"), title("Close"), on_click([=] { message.set(""); }), "×"));
}

}  // namespace

std::string window_title() { return fmt::format("{} {}", kAppName, app_version()); }

Node App() { return component(AppView, use_app_state()); }

AppState use_app_state() {
  const auto theme = hearthframe::use_theme();
  return use_once([&] { return load_app_state(theme); });
}

Node AppView(const AppState& app) {
  use_effect([=] { remember_last_tab(app); });
  use_effect([] { set_window_title(window_title()); });

  return fragment(style_sheet(main_stylesheet()), component(hearthframe::Banners, {}),
                  app.config.read().project_path ? component(MainLayout, app) : component(SetupScreen, app),
                  component(SaveError, app.save_error), component(SaveError, app.open_error));
}

}  // namespace inkharbour
