/*
 * Drives the toolbar's deploy button and its dialog through a real command, then checks the
 * notice, the button and the saved project settings. A test calls open_dialog_with first, which
 * makes the site, launches the app on it and opens the dialog. Where the state during a deploy
 * matters, hold_jobs keeps the command from finishing until release_jobs.
 */
#include "src/screens/layout/deploy_control.h"

#include "src/screens/open_site.h"
#include "tests/screens/fixture.h"
#include "tests/support/read_only.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Deploy : public ScreenTest {
 protected:
  void open_dialog_with(const std::string& saved_command) {
    site = make_site({}, {.site_name = "Notes", .deploy_command = saved_command});
    launch_on(site);
    toolbar_button().click();
  }

  // Elements are looked up on every call, so a check after a click sees the page as it is then.
  webui::Element toolbar_button() { return page->find(".hearth-deploy"); }
  webui::Element deploy_now() { return page->find_text("Deploy now"); }
  webui::Element checkbox() { return page->find(".deploy-modal [type=checkbox]"); }
  std::string notice() { return page->find(".list-notice .notice-text").text(); }

  Path site;
};

TEST_F(Deploy, TheFirstTimeItAsksForTheCommandSavesItAndRunsItInTheSite) {
  // A command of blanks counts as none, so the dialog asks for one instead of showing a saved
  // value.
  open_dialog_with("  ");
  EXPECT_EQ(toolbar_button().attribute("title"), "Set the command that puts your site online");
  EXPECT_EQ(page->find(".deploy-modal h2").text(), "Deploy Notes");
  page->find(".deploy-command").fill(" ");
  EXPECT_TRUE(deploy_now().disabled());
  EXPECT_EQ(deploy_now().attribute("title"), "Type the command first");

  // The outer blanks are trimmed before the command is shown and saved: " touch online " becomes
  // "touch online". Its relative file name also proves that it runs in the site's folder.
  page->find(".deploy-command").fill(" touch online ");
  page->hold_jobs();
  deploy_now().click();
  EXPECT_FALSE(page->has(".deploy-modal"));
  EXPECT_EQ(notice(), "Deploying with touch online…");
  EXPECT_EQ(toolbar_button().text(), "Deploying…");
  EXPECT_TRUE(toolbar_button().disabled());

  page->release_jobs();
  EXPECT_EQ(notice(), "Deployed: touch online ran.");
  EXPECT_TRUE(exists(site / "online"));
  EXPECT_EQ(load_project_config(site).deploy_command, "touch online");
  EXPECT_EQ(toolbar_button().attribute("title"), "Runs touch online, after asking");
}

TEST_F(Deploy, ASavedCommandIsShownAndItsFailureReported) {
  open_dialog_with(" echo no host >&2; exit 1 ");
  EXPECT_THAT(page->texts(".deploy-value"), ElementsAre(site.string(), "echo no host >&2; exit 1"));
  EXPECT_FALSE(page->has(".deploy-command"));

  deploy_now().click();
  EXPECT_EQ(notice(), "The deploy failed: exit code 1: no host");
  EXPECT_FALSE(toolbar_button().disabled());
}

TEST_F(Deploy, ALongFailureKeepsItsLinesAndCanBeDismissed) {
  // The doubled backslashes leave \n for printf to turn into line breaks. The notice keeps the
  // inner breaks and the indentation but drops the final break.
  open_dialog_with("printf 'usage: deploy [options]\\n  -n  dry run\\n  -v  verbose\\n' >&2; exit 2");
  deploy_now().click();
  EXPECT_EQ(notice(),
            "The deploy failed: exit code 2: usage: deploy [options]\n  -n  dry run\n  -v  verbose");
  page->find(".list-notice .notice-close").click();
  EXPECT_FALSE(page->has(".list-notice"));
}

TEST_F(Deploy, CancellingKeepsTheSwitchButNotTheTypedCommand) {
  open_dialog_with("");
  page->find(".deploy-command").fill("git push");
  checkbox().click();
  page->find_text("Cancel").click();
  // The switch is saved as soon as it is clicked, the command only by deploying, so Cancel loses
  // just the typed text.
  EXPECT_EQ(load_project_config(site).deploy_command, "");
  EXPECT_TRUE(load_project_config(site).deploy_after_publish);

  toolbar_button().click();
  EXPECT_EQ(page->find(".deploy-command").value(), "");
  EXPECT_TRUE(checkbox().checked());
  EXPECT_THAT(page->find(".deploy-auto").text(), StartsWith("On: "));

  page->find_text("All settings…").click();
  EXPECT_FALSE(page->has(".deploy-modal"));
  EXPECT_TRUE(app.settings_open.peek());
}

TEST_F(Deploy, AFailedSaveIsShownAndTheDeployStillRuns) {
  open_dialog_with("");
  // The folder is locked after the site has been made and opened, so that the saves from the
  // dialog are what fails.
  const test::ReadOnlyFolder locked(site);

  checkbox().click();
  EXPECT_THAT(page->find(".save-error").text(), StartsWith("Couldn't save: "));
  // The box shows the saved state, so a failed save leaves it unticked.
  EXPECT_FALSE(checkbox().checked());

  page->find(".save-error button").click();
  // The command true succeeds without writing anything, so it can run in a read-only folder. The
  // error dismissed above has to come back, as saving the command fails too.
  page->find(".deploy-command").fill("true");
  deploy_now().click();
  EXPECT_TRUE(page->has(".save-error"));
  EXPECT_EQ(notice(), "Deployed: true ran.");
}

TEST_F(Deploy, SettingsThatCannotBeReadAreLeftAsTheyAreAndNothingRuns) {
  open_dialog_with("");
  // Unlike a failed write, settings that can't be read stop the deploy: the file "deployed" must
  // not appear, and the broken text must stay unchanged.
  test::write(project_config_path(site), "[broken");

  checkbox().click();
  EXPECT_THAT(page->find(".save-error").text(), StartsWith("Couldn't save: "));
  page->find(".save-error button").click();
  page->find(".deploy-command").fill("touch deployed");
  deploy_now().click();
  EXPECT_THAT(notice(),
              StartsWith("Couldn't deploy: " + project_config_path(site).string() + " can't be read"));
  EXPECT_FALSE(exists(site / "deployed"));
  EXPECT_EQ(test::read(project_config_path(site)), "[broken");

  toolbar_button().click();
  EXPECT_THAT(page->find(".deploy-problem").text(), StartsWith("Couldn't deploy: "));
  EXPECT_TRUE(deploy_now().disabled());
}

TEST_F(Deploy, ADeployEndsEvenWhileASiteWithoutTheButtonIsOpen) {
  open_dialog_with("true");
  page->hold_jobs();
  deploy_now().click();
  // With blog set to false the button is gone when the held deploy finishes. Its end must be
  // recorded all the same, or the button would still say "Deploying…" on the way back to the first
  // site.
  open_site(app, test::make_folder("social", {{"inkharbour.yaml", "preset: inkharbour\nblog: false\n"}}));
  EXPECT_FALSE(page->has(".hearth-deploy"));
  page->release_jobs();

  open_site(app, site);
  EXPECT_EQ(toolbar_button().text(), "Deploy");
}

}  // namespace
}  // namespace inkharbour
