/*
 * Opens the whole window on a headless page for tests, with its state within their reach.
 */
#include "tests/screens/fixture.h"

#include "src/screens/layout/app.h"

namespace inkharbour {

void ScreenTest::launch() {
  page.reset();
  page.emplace(webui::Function<webui::Node()>([this] {
    // Set while the page renders, so tests can use these cells only after a launch.
    app = use_app_state();
    return webui::component(AppView, app);
  }));
  page->settle();
}

void ScreenTest::launch(const AppConfig& settings) {
  test::must(save_app_config(settings));
  launch();
}

std::vector<std::string> ScreenTest::loaded_drafts(std::string_view lang) {
  std::vector<std::string> titles;
  for (const Post& post : blog_posts_for_lang(app.posts.peek(), lang).queue) titles.push_back(post.title);
  return titles;
}

}  // namespace inkharbour
