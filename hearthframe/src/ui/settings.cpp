/*
 * Builds the general section of a settings window: a Dark/Light switch over the caller's theme
 * signals and a line with the application's name and version. It keeps no state of its own; a
 * click goes to toggle_theme, which sets the signals that the switch is drawn from.
 */
#include "hearthframe/src/ui/settings.h"

#include "hearthframe/src/identity.h"
#include "hearthframe/src/ui/styles.h"
#include "webui/html.h"

namespace hearthframe {
namespace {

using namespace webui;

Node row(std::string_view name, Node content) {
  return div(cls("hearth-set-row"), span(cls("hearth-set-label"), name), std::move(content));
}

Node theme_button(std::string_view name, bool current, const ThemeState& theme) {
  // The current theme's button gets no click handler: toggle_theme flips whatever is shown, so a
  // click here would switch away from the theme the button names.
  if (current) return button(cls("hearth-on"), name);
  return button(on_click([theme] { toggle_theme(theme); }), name);
}

Node appearance_row(const ThemeState& theme) {
  const bool light = theme.light.read();
  return row("Appearance", div(cls("hearth-set-seg"), theme_button("Dark", !light, theme),
                               theme_button("Light", light, theme)));
}

Node version_row() {
  const AppIdentity* app = registered_app();
  if (!app || app->version.empty()) return nothing;
  return row("Version", span(cls("hearth-set-muted"), app->name + " v" + app->version));
}

}  // namespace

Node SettingsGeneral(const SettingsGeneralProps& props) {
  return fragment(style_sheet(shared_styles),
                  div(cls("hearth-set-general"), appearance_row(props.theme), version_row()));
}

}  // namespace hearthframe
