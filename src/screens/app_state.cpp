#include "src/screens/app_state.h"

#include "src/site/site_bounds.h"

namespace inkharbour {

std::string open_site_folder(const AppState& app) { return app.config.read().project_path.value_or(""); }

void reload_posts(const AppState& app) {
  const auto& site = app.config.peek().project_path;
  app.posts.set(site ? load_site_posts(*site) : SitePosts{});
}

void report_save(const AppState& app, const Result<>& saved) {
  app.save_error.set(saved ? "" : "Couldn't save: " + saved.error().full());
}

void change_app_config(const AppState& app, const std::function<void(AppConfig&)>& change) {
  // Applied to the file as it is now: another window may have changed it since this one read it. The
  // open site is named by its real folder there too, as when the window read it (load_app_state).
  auto updated = update_app_config([&](AppConfig& config) {
    if (config.project_path) config.project_path = site_folder_path(*config.project_path);
    // One that can't be a site is not opened (load_app_state), so it is not kept either.
    if (config.project_path && !check_site_folder(*config.project_path)) config.project_path.reset();
    change(config);
  });
  if (updated) {
    app.config.set(*std::move(updated));
    report_save(app, {});
  } else {
    app.config.with_mut(change);
    report_save(app, fail(updated.error()));
  }
}

}  // namespace inkharbour
