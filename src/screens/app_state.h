#pragma once

// The cells that the screens share. There are no globals: these records of handles are cheap to copy,
// compare by identity and go down as properties, and a screen renders again only for the cells it reads.

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "hearthframe/src/ui/library_items.h"
#include "hearthframe/src/ui/theme.h"
#include "src/posts/posts.h"
#include "src/repurpose/handoff.h"
#include "src/screens/compose_seed.h"
#include "src/screens/editor_state.h"
#include "src/screens/tab.h"
#include "src/site/app_config.h"
#include "webui/signal.h"

namespace inkharbour {

/// Lives as long as the window.
struct AppState {
  webui::Signal<AppConfig> config;
  webui::Signal<SitePosts> posts;  ///< Of the open site.
  webui::Signal<std::optional<Post>> selected_post;
  webui::Signal<bool> editing;  ///< The centre panel shows the selected post, not the new-post form.
  webui::Signal<bool> settings_open;
  webui::Signal<Tab> tab;  ///< The tab last chosen, which the open site may not offer.
  webui::Signal<std::optional<NetworkPost>> selected_network_post;
  hearthframe::ThemeState theme;
  webui::Signal<std::string> save_error;  ///< Why settings could not be saved; shown over any screen.
  webui::Signal<std::string> open_error;  ///< Why a folder was not opened as a site; the same.

  bool operator==(const AppState&) const = default;
};

/// Lives as long as the main layout, so for as long as some site is open.
struct LayoutState {
  webui::Signal<bool> connect_open;
  webui::Signal<bool> repurpose_open;
  webui::Signal<std::optional<RepurposePrefill>> repurpose_request;
  webui::Signal<std::string> lang;    ///< The language the lists show; see effective_lang.
  webui::Signal<std::string> notice;  ///< The last one-line message to the user.
  hearthframe::LibraryItems library_items;
  webui::Signal<std::optional<ComposeSeed>> compose_seed;  ///< Until a compose view takes it.
  webui::Signal<double> left_width;
  webui::Signal<bool> resizing;
  webui::Signal<bool> deploying;
  webui::Signal<std::set<Path>> publishing;  ///< The drafts that the list is publishing right now.
  /// Why the open site's settings or plan can't be read (check_site_files), while they can't; else empty.
  webui::Signal<std::string> site_problem;
  /// What the user should know of how the open site is set up (drafts its build may take); else empty.
  webui::Signal<std::string> site_advice;
  EditorState editor;
  webui::Scope scope;  ///< The main layout's own, for tasks that must outlast the panel that starts them.

  bool operator==(const LayoutState&) const = default;
};

/// The properties of the main layout's children.
struct Workspace {
  AppState app;
  LayoutState layout;

  bool operator==(const Workspace&) const = default;
};

/// The open site's folder, or the empty text. Reading it subscribes to `config`.
std::string open_site_folder(const AppState& app);

/// Reads the open site's posts from disk into `posts`.
void reload_posts(const AppState& app);

/// Tells the user when settings could not be saved, and takes that back when they could.
void report_save(const AppState& app, const Result<>& saved);

/// Changes the user's settings and saves them. When that fails the change holds for this run, and the
/// user is told.
void change_app_config(const AppState& app, const std::function<void(AppConfig&)>& change);

}  // namespace inkharbour
