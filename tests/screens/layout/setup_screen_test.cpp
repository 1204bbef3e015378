/*
 * Takes the setup screen through its ways to a site: picking a folder, choosing a known one, or
 * making a folder for social posts. The folder dialog is answered by the test, with nullopt for a
 * cancel, and the results are read from the page, the settings file and the folder itself. The
 * sandbox's "home" folder plays the user's home, so paths below it stand for the defaults offered.
 */
#include <fmt/format.h>

#include "src/site/site_settings.h"
#include "tests/screens/fixture.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class SetupScreen : public ScreenTest {
 protected:
  const Path social_folder = test::sandbox() / "home/Documents/Inkharbour";
};

TEST_F(SetupScreen, OpensThePickedFolder) {
  const Path site = test::copy_fixture("field_notes");
  launch();
  EXPECT_FALSE(page->has(".setup-sites"));

  page->find_text("Open a site's folder").click();
  EXPECT_EQ(page->folder_dialog(), "Select blog project folder");
  // Not on recent files, where a path typed in goes nowhere.
  EXPECT_EQ(page->folder_dialog_start(), test::sandbox() / "home");
  page->answer_folder_dialog(std::nullopt);
  // The dialog starts in Documents once that folder exists, and in the home folder until then.
  const Path documents = test::make_folder("home/Documents");
  page->find_text("Open a site's folder").click();
  EXPECT_EQ(page->folder_dialog_start(), documents);
  page->answer_folder_dialog(std::nullopt);

  page->find_text("Open a site's folder").click();
  page->answer_folder_dialog(site);
  EXPECT_FALSE(page->has(".setup-screen"));
  EXPECT_TRUE(page->has(".layout"));
  EXPECT_THAT(loaded_drafts(), SizeIs(2));
  EXPECT_EQ(load_app_config().project_path, site);
}

TEST_F(SetupScreen, ASiteOpenedThroughALinkIsKnownByItsRealFolder) {
  const Path site = test::copy_fixture("field_notes");
  const Path link = test::sandbox() / "notes-link";
  std::filesystem::create_symlink(site, link);
  // The path goes through the link, up again and back through the link. It has to be resolved to
  // the real folder, or one site could be known under several paths.
  launch({.project_path = link.native() + "/../notes-link"});
  EXPECT_THAT(loaded_drafts(), SizeIs(2));
  EXPECT_EQ(app.config.peek().project_path, site);

  launch();
  // Empties the settings, so the path and the list checked below can only come from the folder
  // picked next.
  change_app_config(app, [](AppConfig& config) { config = {}; });
  page->find_text("Open a site's folder").click();
  page->answer_folder_dialog(link);
  EXPECT_EQ(load_app_config().project_path, site);
  EXPECT_THAT(load_app_config().recent_projects, ElementsAre(site));
}

TEST_F(SetupScreen, OffersTheKnownSitesThatStillExist) {
  const Path notes = test::copy_fixture("field_notes");
  const Path plain = test::make_folder("plain");
  // The folder "gone" doesn't exist and is left out. The folder "plain" has no settings, so it
  // goes by its folder name.
  launch({.recent_projects = {notes, test::sandbox() / "gone", plain}});
  EXPECT_THAT(page->texts(".setup-site-name"), ElementsAre("Field Notes", "plain"));
  EXPECT_THAT(page->texts(".setup-site-path"), ElementsAre(notes, plain));

  page->find_all(".setup-site")[1].click();
  EXPECT_EQ(load_app_config().project_path, plain);
  // Opening a folder as a site must not put any files into it.
  EXPECT_THAT(test::files_in(plain), ElementsAre());
}

TEST_F(SetupScreen, MakesAFolderForSocialPostsAmongTheDocuments) {
  launch();
  const auto button = page->find_text("Just social posts");
  EXPECT_EQ(button.attribute("title"), "Makes " + social_folder.string() + " if it isn't there");

  button.click();
  // The new folder's settings switch the blog off, which makes LinkedIn the first tab.
  EXPECT_FALSE(load_project_config(social_folder).blog);
  EXPECT_EQ(page->find(".hearth-tab.hearth-on").text(), "LinkedIn");
}

TEST_F(SetupScreen, APickedSocialFolderKeepsItsSettings) {
  const Path site = test::copy_fixture("field_notes");
  // Kept for comparison: a folder that already has settings must not have them replaced by those
  // for social posts.
  const std::string settings = test::read(site / "inkharbour.yaml");
  launch();

  page->find_text("…in another folder").click();
  EXPECT_EQ(page->folder_dialog(), "Pick a folder for your social posts");
  page->answer_folder_dialog(site);
  EXPECT_EQ(load_app_config().project_path, site);
  EXPECT_EQ(test::read(site / "inkharbour.yaml"), settings);
}

TEST_F(SetupScreen, StaysWhenTheFolderCannotBeMade) {
  // An ordinary file where the Documents folder should be makes it impossible to create anything
  // below it.
  test::write(social_folder.parent_path(), "a file in the way");
  launch();

  page->find_text("Just social posts").click();
  EXPECT_EQ(page->find(".setup-social .status-msg").text(),
            "Couldn't make " + social_folder.string() + ": Not a directory");
  EXPECT_EQ(load_app_config().project_path, std::nullopt);
}

TEST_F(SetupScreen, NeitherTheRootNorTheHomeFolderIsOpenedAsASite) {
  const Path home = test::sandbox() / "home";
  // Both ways of picking a folder refuse it with the same sentence; opening a site only puts
  // "Couldn't open it: " in front.
  const auto refusal = [](const std::string& folder, std::string_view what) {
    return fmt::format("{} is {}, which can't be a site: choose the site's own folder", folder, what);
  };
  launch();
  for (const auto& [folder, what] :
       {std::pair{Path("/"), "the file system's root"}, {home, "your home folder"}}) {
    page->find_text("Open a site's folder").click();
    page->answer_folder_dialog(folder);
    EXPECT_TRUE(page->has(".setup-screen"));
    EXPECT_EQ(page->find(".save-error span").text(), "Couldn't open it: " + refusal(folder, what));
    page->find_text("…in another folder").click();
    page->answer_folder_dialog(folder);
    EXPECT_EQ(page->find(".setup-social .status-msg").text(), refusal(folder, what));
  }
  EXPECT_EQ(load_app_config().project_path, std::nullopt);
  // A refusal must come before anything is written, so neither settings nor, further down, a
  // .inkharbour folder may appear in the home folder.
  EXPECT_FALSE(std::filesystem::exists(home / "inkharbour.yaml"));

  // Nor is one that the settings name, as earlier versions could leave them.
  launch({.project_path = home});
  EXPECT_TRUE(page->has(".setup-screen"));
  EXPECT_EQ(page->find(".save-error span").text(),
            "Couldn't open the last site: " + refusal(home, "your home folder"));
  EXPECT_FALSE(std::filesystem::exists(home / ".inkharbour"));
}

TEST_F(SetupScreen, WithoutAHomeTheUserPicksTheSocialFolder) {
  // Without a home there is no default place for the social folder, so the button that makes one
  // isn't offered.
  test::set_env("HOME", std::nullopt);
  launch();
  EXPECT_THAT(page->texts(".setup-social button"), ElementsAre("Pick a folder for social posts"));
}

}  // namespace
}  // namespace inkharbour
