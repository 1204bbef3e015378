/*
 * Launches the whole app in a headless page and compares what its root shows with what
 * load_app_config reads back from disk. Several tests break or delete the settings file between
 * the launch and a click, so the order of those steps decides what a check proves.
 */
#include "src/program/hearth.h"
#include "tests/screens/fixture.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using Root = ScreenTest;

TEST_F(Root, TheFirstStartShowsTheSetupScreenAndWritesTheSettings) {
  launch();
  EXPECT_TRUE(page->has(".setup-screen"));
  EXPECT_FALSE(page->has(".layout"));
  EXPECT_EQ(page->window_title(), "Inkharbour " + std::string(app_version()));
  EXPECT_EQ(load_app_config().last_tab, "blog");
}

TEST_F(Root, StartsOnTheOpenSiteEvenWhenItsFolderIsGone) {
  launch_on(test::copy_fixture("field_notes"));
  EXPECT_THAT(loaded_drafts(), ElementsAre("Reading a tide table", "Lichens of the sea wall"));

  launch_on(test::sandbox() / "gone");
  EXPECT_TRUE(page->has(".layout"));
  EXPECT_THAT(loaded_drafts(), ElementsAre());
}

TEST_F(Root, RestoresTheStoredTab) {
  const Path site = test::copy_fixture("field_notes");
  // The left value is stored and the right one is the label shown. Matching is exact: "LinkedIn"
  // with capitals and "library " with a trailing space both fall back to Blog.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "Blog"},   {"", "Blog"},         {"LinkedIn", "Blog"}, {"tiktok", "TikTok"},
      {"calendar", "Calendar"}, {"library ", "Blog"},
  };
  for (const auto& [stored, shown] : cases) {
    launch({.project_path = site, .last_tab = stored});
    EXPECT_THAT(page->texts(".hearth-tab.hearth-on"), ElementsAre(shown)) << stored.value_or("none");
  }
}

TEST_F(Root, StoresTheTabOnlyWhenItChanges) {
  launch_on(test::copy_fixture("field_notes"));
  page->find_text("Instagram", ".hearth-tab").click();
  EXPECT_EQ(load_app_config().last_tab, "instagram");

  // With the file gone, a click on the tab already chosen would create it anew if it saved.
  std::filesystem::remove(app_config_path());
  page->find_text("Instagram", ".hearth-tab").click();
  EXPECT_FALSE(exists(app_config_path()));
}

TEST_F(Root, SaysWhenTheSettingsCannotBeSavedUntilTheyAre) {
  launch_on(test::copy_fixture("field_notes"));
  test::write(app_config_path(), "{broken");

  page->find_text("Calendar", ".hearth-tab").click();
  EXPECT_EQ(page->find(".hearth-tab.hearth-on").text(), "Calendar");
  EXPECT_THAT(page->find(".save-error").text(), StartsWith("Couldn't save: "));
  EXPECT_THAT(page->find(".save-error").text(), HasSubstr("config.json"));
  // The tab changes on screen although the save fails, and the unreadable file is not overwritten.
  EXPECT_EQ(test::read(app_config_path()), "{broken");

  std::filesystem::remove(app_config_path());
  page->find_text("Board", ".hearth-tab").click();
  EXPECT_FALSE(page->has(".save-error"));
}

TEST_F(Root, ASiteOpensAlsoWhenThatCannotBeSaved) {
  test::write(app_config_path(), "{broken");
  launch();
  // The settings were broken before the launch, so an error already shows. It is dismissed here so
  // that the one checked below can only come from opening the site.
  page->find(".save-error button").click();
  EXPECT_FALSE(page->has(".save-error"));

  page->find_text("Just social posts").click();
  EXPECT_TRUE(page->has(".layout"));
  EXPECT_THAT(page->find(".save-error").text(), StartsWith("Couldn't save: "));
}

}  // namespace
}  // namespace inkharbour
