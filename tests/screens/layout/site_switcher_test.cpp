/*
 * Mounts the site switcher with app and layout state that the tests can reach, and checks that
 * changing sites replaces the posts and clears what belonged to the old site. The constructor
 * fills the selections, the editing flag, the language and the notice beforehand, so an untouched
 * value shows up as a failure. The select holds site paths as well as the commands ":open" and
 * ":forget".
 */
#include "src/screens/layout/site_switcher.h"

#include "tests/screens/fixture.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;

class Switcher : public ScreenTest {
 protected:
  /// The switcher alone, with everything that belongs to the open site in use.
  Switcher() {
    // As the window has them: read from the file, which a change reads again.
    test::must(save_app_config({.project_path = notes, .recent_projects = {notes, other}}));
    app.config.set(load_app_config());
    reload_posts(app);
    // The posts must be loaded first, as the selections are taken from the front of their lists.
    app.selected_post.set(*each_blog_post(app.posts.peek()).front());
    app.selected_network_post.set(*each_network_post(app.posts.peek()).front());
    app.editing.set(true);
    layout.lang.set("fr");
    layout.notice.set("Published.");
    page.emplace(webui::component(SiteSwitcher, {app, layout}));
  }

  void choose(const std::string& value) { page->find("select").fill(value); }

  // Checks that the switch reached the settings file, the select and the loaded posts, and that
  // nothing chosen on the previous site is left.
  void expect_fresh_start_on(const Path& site) {
    EXPECT_EQ(load_app_config().project_path, site);
    EXPECT_EQ(page->find("select").value(), site);
    EXPECT_EQ(page->find("select").attribute("title"), site);
    EXPECT_EQ(app.posts.peek(), load_site_posts(site));
    EXPECT_FALSE(app.selected_post.peek() || app.selected_network_post.peek() || app.editing.peek());
    EXPECT_EQ(layout.lang.peek() + layout.notice.peek(), "");
  }

  // Members are initialised before the constructor's body runs, so the folders exist when it saves
  // and loads them.
  const Path notes = test::copy_fixture("field_notes");
  const Path other = test::make_folder("other", {{"content/en/queue/a.md", "Text."}});
  const LayoutState layout;
};

TEST_F(Switcher, SwitchesToAKnownSite) {
  EXPECT_THAT(page->texts("option"),
              ElementsAre("Field Notes", "other", "Open another site…", "Remove this site from the list"));
  choose(other);
  expect_fresh_start_on(other);
}

TEST_F(Switcher, ForgettingTheOpenSiteOpensTheNext) {
  choose(":forget");
  expect_fresh_start_on(other);
  // With a single site left, the entry for removing it is no longer offered.
  EXPECT_THAT(page->texts("option"), ElementsAre("other", "Open another site…"));
}

TEST_F(Switcher, OpensAPickedFolderAndChangesNothingOnCancel) {
  choose(":open");
  EXPECT_EQ(page->folder_dialog(), "Open a site's folder");
  EXPECT_EQ(page->folder_dialog_start(), notes);
  page->answer_folder_dialog(std::nullopt);
  // After a cancel the select must show the open site again, not the command that was chosen.
  EXPECT_EQ(page->find("select").value(), notes);
  EXPECT_EQ(layout.lang.peek(), "fr");

  const Path third = test::make_folder("third");
  choose(":open");
  page->answer_folder_dialog(third);
  expect_fresh_start_on(third);
}

TEST_F(Switcher, ForgettingTheLastSiteLeadsBackToTheSetupScreen) {
  launch({.project_path = notes, .recent_projects = {other}});
  // The other site is still listed but its folder is gone, so forgetting the open one leaves none
  // to move on to.
  std::filesystem::remove_all(other);
  page->find(".site-switcher").fill(":forget");
  EXPECT_TRUE(page->has(".setup-screen"));
  EXPECT_EQ(app.posts.peek(), SitePosts{});
}

}  // namespace
}  // namespace inkharbour
