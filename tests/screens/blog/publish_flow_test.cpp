/*
 * Takes drafts from the Publish button to the blog folder, with the holds, failures and switches
 * that can come between. A click first checks the draft; problems hold it back with two choices,
 * while a draft with none or mere warnings goes out in a job. Tests hold the jobs to act while one
 * is running, then release them and read the notice, the drafts still loaded and the files.
 */
#include "src/screens/blog/publish_flow.h"

#include "src/screens/open_site.h"
#include "tests/screens/fixture.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;

class PublishFlow : public ScreenTest {
 protected:
  PublishFlow() { launch_on(site); }

  webui::Element publish_button(std::string_view title) {
    return page->find_text(title, ".post-item-title").parent().find(".btn-publish");
  }
  std::string notice() { return page->find(".list-notice .notice-text").text(); }
  // Changes the draft on disk and reloads, so a hold shown before now speaks of an older text.
  void mend_rough_draft() {
    test::write(site / "content/en/queue/rough.md", yaml_post("title: Rough", "Mended."));
    reload_posts(app);
  }

  const Path site =
      make_site({{"content/en/queue/ready.md", yaml_post("title: Ready")},
                 {"content/en/queue/rough.md", yaml_post("title: Rough", "TODO ![a](gone.png)")}},
                {.publish_command = "true"});
};

TEST_F(PublishFlow, ADraftWithOnlyWarningsGoesOutAndCannotBeSentTwice) {
  page->hold_jobs();
  publish_button("Ready").click();
  EXPECT_EQ(notice(), "Publishing Ready…");
  // The button is off for the draft on its way, not for the others.
  EXPECT_TRUE(publish_button("Ready").disabled());
  EXPECT_FALSE(publish_button("Rough").disabled());

  page->release_jobs();
  EXPECT_EQ(notice(), "Published ready.md; true ran.");
  EXPECT_THAT(page->texts(".section-label"), ElementsAre("Drafts (1)", "Published (1)"));
  EXPECT_FALSE(page->has(".held"));
  // A click on the button doesn't count as one on its row, so nothing was selected.
  EXPECT_EQ(app.selected_post.peek(), std::nullopt);
}

TEST_F(PublishFlow, TheOutcomeArrivesEvenAfterTheListIsGone) {
  page->hold_jobs();
  publish_button("Ready").click();
  page->find_text("Calendar").click();
  page->release_jobs();
  // The list is no longer on the page when the job ends, yet the posts are loaded again and the
  // notice waits until the list is back.
  EXPECT_THAT(loaded_drafts(), ElementsAre("Rough"));

  page->find_text("Blog").click();
  EXPECT_EQ(notice(), "Published ready.md; true ran.");
}

TEST_F(PublishFlow, APublishThatEndsAfterASiteSwitchLeavesTheNewSitesPostsShown) {
  page->hold_jobs();
  publish_button("Ready").click();
  open_site(app, test::make_folder("other", {{"content/en/queue/elsewhere.md", ""}}));
  // The job ends in the old site, where the file is moved. Loading that site's posts again would
  // put them in place of the new site's.
  page->release_jobs();
  EXPECT_TRUE(exists(site / "content/en/blog/ready.md"));
  EXPECT_THAT(loaded_drafts(), ElementsAre("elsewhere"));
}

TEST_F(PublishFlow, AFailureIsShownAndTheDraftCanBeTriedAgain) {
  // A file of that name in the blog makes the publish fail, as it must not be overwritten.
  test::write(site / "content/en/blog/ready.md", "");
  publish_button("Ready").click();
  EXPECT_EQ(notice(),
            "Couldn't publish: " + (site / "content/en/blog/ready.md is already in the blog").string());
  EXPECT_FALSE(publish_button("Ready").disabled());
}

TEST_F(PublishFlow, ProblemsHoldADraftBackUntilItIsPublishedAnyway) {
  publish_button("Rough").click();
  // Takes the direct children of the hold, so the last text is that of its two buttons.
  EXPECT_THAT(page->texts(".list-foot .held > *"),
              ElementsAre("“Rough” isn't ready:", "· It still says “TODO”.",
                          "· The image gone.png isn't in the site.", "Fix itPublish anyway"));
  EXPECT_THAT(loaded_drafts(), ElementsAre("Ready", "Rough"));

  page->find_text("Publish anyway").click();
  EXPECT_FALSE(page->has(".held"));
  EXPECT_EQ(notice(), "Published rough.md; true ran.");
  EXPECT_THAT(loaded_drafts(), ElementsAre("Ready"));
}

TEST_F(PublishFlow, FixItSelectsTheDraftAsItIsNow) {
  publish_button("Rough").click();
  mend_rough_draft();
  page->find_text("Fix it").click();

  EXPECT_FALSE(page->has(".held"));
  // The draft is looked up again when the button is pressed: the body is the mended one, not that
  // from when the hold began.
  EXPECT_EQ(app.selected_post.peek().value().body(), "Mended.");
  EXPECT_THAT(loaded_drafts(), ElementsAre("Ready", "Rough"));
}

TEST_F(PublishFlow, AHeldDraftThatWentOutMeanwhileIsNotPublishedAgain) {
  publish_button("Rough").click();
  mend_rough_draft();
  // With its problems mended the draft goes out at once, while the earlier hold is still on the
  // page. Its button must then find that there is no such draft any more.
  publish_button("Rough").click();

  page->find_text("Publish anyway").click();
  EXPECT_EQ(notice(), "“Rough” is no longer a draft.");
}

TEST_F(PublishFlow, DeletingTheHeldDraftEndsTheHold) {
  publish_button("Rough").click();
  publish_button("Rough").parent().find_text("✕").click();
  EXPECT_FALSE(page->has(".held"));
}

}  // namespace
}  // namespace inkharbour

namespace inkharbour {
namespace {

// Without a site of its own, since the test needs one where drafts are told by a flag in their
// front matter.
class SectionsPublishFlow : public ScreenTest {};

TEST_F(SectionsPublishFlow, ADraftWithinASectionOpensAndIsPublishedWhereItLies) {
  const Path site = make_site({{"posts/go/_index.md", yaml_post("title: Go")},
                               {"posts/go/tools/rules.md", yaml_post("title: Rules\ndraft: true", "Knots.\n")}},
                              flag_config());
  launch_on(site);
  EXPECT_THAT(loaded_drafts(), ElementsAre("Rules"));
  page->find_text("Rules", ".post-item-title").click();
  ASSERT_TRUE(app.selected_post.peek());
  // The name includes the folders below posts, which tells apart files of the same name in
  // different sections.
  EXPECT_EQ(app.selected_post.peek()->filename, "go/tools/rules.md");

  page->find_text("Rules", ".post-item-title").parent().find(".btn-publish").click();
  EXPECT_THAT(page->find(".list-notice .notice-text").text(), testing::StartsWith("Published rules.md"));
  EXPECT_THAT(loaded_drafts(), testing::IsEmpty());
  // Publishing changes the flag and leaves the file where it is.
  EXPECT_THAT(test::read(site / "posts/go/tools/rules.md"), testing::HasSubstr("draft: false"));
}

}  // namespace
}  // namespace inkharbour
