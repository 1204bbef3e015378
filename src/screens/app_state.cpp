#include "src/screens/app_state.h"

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
  app.config.with_mut(change);
  report_save(app, save_app_config(app.config.peek()));
}

}  // namespace inkharbour
