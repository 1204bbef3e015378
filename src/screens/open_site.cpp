/*
 * Changes the open site in two steps: the settings get the new folder, then `start_afresh` drops
 * the selection and loads the posts. The order matters, since the load must find the new site in
 * the settings.
 */
#include "src/screens/open_site.h"

#include "platform/environment.h"
#include "platform/files.h"
#include "src/site/site_bounds.h"

namespace inkharbour {

void start_afresh(const AppState& app) {
  app.selected_post.set(std::nullopt);
  app.selected_network_post.set(std::nullopt);
  app.editing.set(false);
  reload_posts(app);
}

void open_site(const AppState& app, const std::string& folder) {
  // A refused folder leaves settings, selection and posts as they were; only `open_error` changes.
  if (auto can_be = check_site_folder(folder); !can_be) {
    app.open_error.set("Couldn't open it: " + can_be.error().full());
    return;
  }
  app.open_error.set("");
  change_app_config(app,
                    [&](AppConfig& config) { remember_recent_project(config, site_folder_path(folder)); });
  start_afresh(app);
}

Path folder_to_look_in(const AppState& app) {
  std::vector<Path> candidates{open_site_folder(app)};
  for (const auto& folder : {platform::documents_folder(), platform::home_folder()}) {
    if (folder) candidates.push_back(*folder);
  }
  for (const Path& folder : candidates) {
    // An empty path, as when no site is open, or a folder since deleted falls through to the next
    // candidate.
    if (!folder.empty() && platform::is_folder(folder)) return folder;
  }
  return {};
}

void forget_open_site(const AppState& app) {
  change_app_config(
      app, [](AppConfig& config) { forget_recent_project(config, config.project_path.value_or("")); });
  start_afresh(app);
}

}  // namespace inkharbour
