/*
 * Shows the known sites in one drop-down whose last options are commands rather than sites. Every
 * choice arrives as the option's text in `switch_site_change`, which compares it with the command
 * values before treating it as a folder. After a change of site, `leave_site` clears the layout
 * state that belonged to the previous one.
 */
#include "src/screens/layout/site_switcher.h"

#include "src/screens/open_site.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// Commands share the list's values with folder paths; the leading colon sets them apart.
constexpr std::string_view kOpenAnother = ":open";
constexpr std::string_view kForget = ":forget";

void leave_site(const LayoutState& layout) {
  layout.lang.set("");
  layout.notice.set("");
}

Task<> open_site_folder_task(Workspace workspace) {
  const auto folder = AWAIT(choose_folder("Open a site's folder", folder_to_look_in(workspace.app)));
  // Without a chosen folder the site stays, so its language and notice must stay too.
  if (!folder) co_return;
  open_site(workspace.app, platform::path_text(*folder));
  leave_site(workspace.layout);
}

void switch_site_change(const Workspace& workspace, const std::string& choice) {
  // Returns before `leave_site`: the dialog is still open here, and the task clears the layout
  // itself once a folder is chosen.
  if (choice == kOpenAnother) return spawn(open_site_folder_task(workspace));
  if (choice == kForget) {
    forget_open_site(workspace.app);
  } else {
    open_site(workspace.app, choice);
  }
  leave_site(workspace.layout);
}

}  // namespace

Node SiteSwitcher(const Workspace& workspace) {
  const std::string site = open_site_folder(workspace.app);
  const auto folders = known_projects(workspace.app.config.read());
  // Being controlled by `value`, the list goes back to the open site after one of its commands.
  return select(cls("site-switcher"), title(site), value(site),
                on_change([=](Event& event) { switch_site_change(workspace, event.value); }),
                each(folders,
                     [&](const std::string& folder) {
                       return option(value(folder), selected(folder == site), read_site_name(folder));
                     }),
                option(value(kOpenAnother), "Open another site…"),
                folders.size() > 1 ? option(value(kForget), "Remove this site from the list") : nothing);
}

}  // namespace inkharbour
