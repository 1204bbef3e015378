/*
 * Draws the strip at the top of the window with its settings, connect and feedback buttons, the
 * toolbar, and the badge that shows a model's region. The pieces hold no state: they render from
 * their props and the registered identity, and pass clicks to the callbacks they are given. Header
 * and Toolbar both bring the shared style sheet, so either can be shown without the other.
 */
#include "hearthframe/src/ui/header.h"

#include "base/text.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/service_addresses.h"
#include "hearthframe/src/ui/regions.h"
#include "hearthframe/src/ui/styles.h"
#include "webui/html.h"

namespace hearthframe {
namespace {

using namespace webui;

Node gear_icon() {
  constexpr std::string_view kHub = "M12 15a3 3 0 100-6 3 3 0 000 6z";
  constexpr std::string_view kTeeth =
      "M19.4 15a1.65 1.65 0 00.33 1.82l.06.06a2 2 0 11-2.83 2.83l-.06-.06a1.65 1.65 0 00-1.82-.33 1.65 1.65"
      " 0 00-1 1.51V21a2 2 0 11-4 0v-.09A1.65 1.65 0 009 19.4a1.65 1.65 0 00-1.82.33l-.06.06a2 2 0 11-2.83-"
      "2.83l.06-.06A1.65 1.65 0 004.68 15a1.65 1.65 0 00-1.51-1H3a2 2 0 110-4h.09A1.65 1.65 0 004.6 9a1.65 "
      "1.65 0 00-.33-1.82l-.06-.06a2 2 0 112.83-2.83l.06.06A1.65 1.65 0 009 4.68a1.65 1.65 0 001-1.51V3a2 2"
      " 0 114 0v.09a1.65 1.65 0 001 1.51 1.65 1.65 0 001.82-.33l.06-.06a2 2 0 112.83 2.83l-.06.06A1.65 1.65"
      " 0 0019.4 9a1.65 1.65 0 001.51 1H21a2 2 0 110 4h-.09a1.65 1.65 0 00-1.51 1z";
  // Hidden from screen readers, since the button around it carries the label.
  return svg(attr("viewBox", "0 0 24 24"), attr("aria-hidden", "true"), element("path", attr("d", kHub)),
             element("path", attr("d", kTeeth)));
}

Node settings_button(Callback<> on_settings) {
  return button(cls("hearth-btn hearth-icon"), title("Settings"), attr("aria-label", "Settings"),
                on_click(on_settings), gear_icon());
}

Node connect_button(const std::string& app_name, Callback<> on_connect) {
  return button(cls("hearth-btn"), title("Use " + app_name + " from Claude Desktop or Claude Code"),
                on_click(on_connect), "MCP");
}

Node feedback_link(const std::string& app_name) {
  return a(cls("hearth-btn"), href(feedback_url()), attr("target", "_blank"),
           title("Ideas, bugs, questions: send them to the person who makes " + app_name), "Feedback");
}

}  // namespace

// A settings element from the caller takes the place of the gear button, and the MCP button
// appears only when there is a callback for it.
Node Header(const HeaderProps& props) {
  const std::string app_name = registered_app() ? registered_app()->name : "";
  return fragment(
      style_sheet(shared_styles),
      header(cls("hearth-header"),
             div(cls("hearth-right"),
                 props.settings_element ? props.settings_element : settings_button(props.on_settings),
                 props.on_connect ? connect_button(app_name, props.on_connect) : nothing,
                 feedback_link(app_name), props.end_element)));
}

Node Toolbar(const ToolbarProps& props) {
  return fragment(style_sheet(shared_styles), div(cls("hearth-toolbar"), props.children));
}

Node ModelBadge(const ModelBadgeProps& props) {
  return button(cls("hearth-btn hearth-icon hearth-model"), title(props.label + " — " + props.detail),
                attr("aria-label", props.label), on_click(props.onclick),
                component(RegionFlag, {props.region.value_or("")}));
}

// Builds the contact page's address, adding the application's name and version when one is
// registered. For a name "My Tool" and version 1.2 the query becomes
// "service=tools&app=My%20Tool&v=1.2".
std::string feedback_url() {
  const std::string contact_page = maker_site_url() + "/en/contact?service=tools";
  const AppIdentity* app = registered_app();
  if (!app) return contact_page;
  return contact_page + "&app=" + base::replace_all(app->name, " ", "%20") + "&v=" + app->version;
}

}  // namespace hearthframe
