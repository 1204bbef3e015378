/*
 * Puts together the window of an open site and decides which panels, dialogs and background tasks
 * live in it. MainLayout joins the AppState and a LayoutState made once into a Workspace, and the
 * parts below it work together through the cells in that: a button sets one such as connect_open,
 * and MainLayout, which reads it, draws the dialog. The post panels and the settings window are
 * keyed by site and made anew on a switch, while the LayoutState and the tasks stay.
 */
#include "src/screens/layout/main_layout.h"

#include <fmt/core.h>

#include <algorithm>

#include "hearthframe/src/open.h"
#include "hearthframe/src/region.h"
#include "hearthframe/src/ui/header.h"
#include "hearthframe/src/ui/opening.h"
#include "src/screens/blog/center_panel.h"
#include "src/screens/blog/post_list.h"
#include "src/screens/blog/preview_panel.h"
#include "src/screens/channels/compose_view.h"
#include "src/screens/channels/social_list.h"
#include "src/screens/channels/social_preview.h"
#include "src/screens/floating_notice.h"
#include "src/screens/layout/deploy_control.h"
#include "src/screens/layout/library_pane.h"
#include "src/screens/layout/mcp_modal.h"
#include "src/screens/layout/panels.h"
#include "src/screens/layout/scheduler.h"
#include "src/screens/layout/site_switcher.h"
#include "src/screens/layout/site_watcher.h"
#include "src/screens/planning/board.h"
#include "src/screens/planning/calendar.h"
#include "src/screens/repurpose/repurpose_window.h"
#include "src/screens/settings/settings_modal.h"
#include "src/site/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// use_library_items is itself a hook, so it is called on every render, outside the use_once that
// makes the LayoutState on the first.
LayoutState use_layout_state(const AppState& app) {
  const hearthframe::LibraryItems library_items = hearthframe::use_library_items();
  return use_once([&] {
    // The scope taken here is the main layout's own, so work spawned in it goes on when a tab's
    // panels or a dialog go away.
    return LayoutState{.library_items = library_items,
                       .left_width = Signal(app.config.peek().left_panel_width.value_or(kDefaultLeftWidth)),
                       .scope = Scope::current()};
  });
}

Node model_badge(const AppState& app) {
  // A region id that isn't found still gives a badge, with a fixed label and no region.
  const auto region = hearthframe::region_by_id(app.config.read().provider.region);
  return component(hearthframe::ModelBadge,
                   {.label = std::string(region ? region->name : "zuro"),
                    .detail = "the model posts are written with — click to change it",
                    .onclick = [open = app.settings_open] { open.set(true); },
                    .region = region ? std::optional(std::string(region->id)) : std::nullopt});
}

Node app_header(const Workspace& workspace) {
  return component(hearthframe::Header,
                   {.settings_element = model_badge(workspace.app),
                    .on_connect = [open = workspace.layout.connect_open] { open.set(true); }});
}

// `current` is handed in beside `chosen` because the two can differ: the highlighted tab is the
// one shown, even when the cell holds one that this site does not offer.
Node tab_buttons(const Signal<Tab>& chosen, const std::vector<Tab>& tabs, Tab current) {
  return div(cls("hearth-tabs"), each(tabs, [&](Tab tab) {
               return button(cls("hearth-tab", tab == current ? "hearth-on" : ""),
                             on_click([=] { chosen.set(tab); }), kTabLabels[tab]);
             }));
}

Node repurpose_button(const LayoutState& layout) {
  // The request is cleared before the window opens, so that one left from before doesn't carry
  // over into it.
  auto open_empty = [=] {
    layout.repurpose_request.set(std::nullopt);
    layout.repurpose_open.set(true);
  };
  return button(cls("hearth-btn"),
                title("Turn a finished video or audio recording into clips, slides, posts and a blog draft"),
                on_click(open_empty), "Repurpose");
}

Node reload_button(const AppState& app) {
  return button(cls("hearth-btn hearth-icon"), title("Read the posts from disk again"),
                on_click([=] { reload_posts(app); }), "↻");
}

// For the tabs not named here MainLayout adds a FloatingNotice, so a tab that gains or loses its
// own line for the notice has to be changed here too.
bool has_notice_line(Tab tab) { return tab == Tab::blog || tab == Tab::board; }

/// Keyed, so that another site's or network's panels start without this one's search and unsent forms.
Node tab_content(const Workspace& workspace, const std::string& site, Tab tab) {
  switch (tab) {
    case Tab::blog:
      return fragment(component(PostList, workspace), component(PanelResizer, workspace),
                      component(CenterPanel, workspace), component(PreviewPanel, workspace))
          .key(site);
    case Tab::linkedin:
    case Tab::x:
    case Tab::instagram:
    case Tab::tiktok: {
      // The dereference needs a network for each of these tabs, so a tab added to the cases must
      // have one in tab_network.
      const ChannelProps channel{workspace, *tab_network(tab)};
      // The four tabs use the same components, so the site alone as key would not tell one
      // network's panels from another's.
      return fragment(component(SocialList, channel), component(PanelResizer, workspace),
                      component(SocialCenterPanel, channel), component(SocialPreviewPanel, channel))
          .key(fmt::format("{}-{}", site, kTabKeys[tab]));
    }
    // Has no key with the site in it, so a switch of site does not make the library anew.
    case Tab::library: return component(LibraryPane, workspace);
    case Tab::board: return component(Board, workspace).key("board-" + site);
    case Tab::calendar: return component(Calendar, workspace).key("calendar-" + site);
  }
  return nothing;
}

}  // namespace

Node MainLayout(const AppState& app) {
  const Workspace workspace{app, use_layout_state(app)};
  use_task(scheduled_publish_task, workspace);
  use_task(open_post_from_handoff_task, workspace);
  use_link_opener([notice = workspace.layout.notice](std::string address) {
    hearthframe::open_in_background([address] { return hearthframe::open_url(address); },
                                    [notice](const Result<>& opened) {
                                      if (!opened) notice.set(opened.error().full());
                                    });
  });

  const std::string site = open_site_folder(app);
  // At once, for the site that was just opened; the site watcher sees what changes later.
  use_effect(site, [=] { check_open_site_files(workspace); });
  const ProjectConfig settings = load_project_config(site);
  // At least one tab has to come back, because front() below is undefined on an empty vector. If X
  // is chosen and the site offers only blog and board, in that order, `current` is blog while
  // app.tab stays on X.
  const std::vector<Tab> tabs = shown_tabs(settings);
  // A tab that this site does not offer stays chosen, and comes back with a site that does.
  const Tab current = std::ranges::count(tabs, app.tab.read()) ? app.tab.read() : tabs.front();

  return div(
      cls("layout"), app_header(workspace),
      component(hearthframe::Toolbar,
                {fragment(component(SiteSwitcher, workspace), tab_buttons(app.tab, tabs, current),
                          span(cls("hearth-spacer")), repurpose_button(workspace.layout), reload_button(app),
                          settings.blog ? component(DeployControl, workspace) : nothing)}),
      component(Panels, {workspace, tab_content(workspace, site, current)}),
      has_notice_line(current) ? nothing : component(FloatingNotice, workspace.layout.notice),
      app.settings_open.read() ? component(SettingsModal, app).key("settings-" + site) : nothing,
      workspace.layout.connect_open.read() ? component(McpModal, workspace.layout.connect_open) : nothing,
      workspace.layout.repurpose_open.read() ? component(RepurposeModal, workspace) : nothing);
}

}  // namespace inkharbour
