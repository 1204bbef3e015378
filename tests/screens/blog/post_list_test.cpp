/*
 * Drives the list of posts through the whole app on a made-up site: rows, filters, selection,
 * deletion and growth. Tests act on the page as a user would, then read either the page or the
 * app's signals, such as selected_post and editing. Files changed behind the app's back reach the
 * list through reload_posts; without it the list goes on showing what it loaded.
 */
#include "src/screens/blog/post_list.h"

#include <fmt/format.h>

#include "src/screens/layout/app.h"

#include "tests/screens/fixture.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A site with two drafts and one published post in English, and one draft in French. The members
// are built before the constructor's body runs, so the site is on disk when the plan is written.
class PostListTest : public ScreenTest {
 protected:
  PostListTest() {
    // The plan has to be there before the launch, which loads the posts together with their plan.
    // A time in the year 2999 stays in the future.
    test::must(
        plan_set_draft_entry(site, "en", "anger.md", Stage::review, PublishTimeChange{"2999-03-05T14:30"}));
    launch_on(site);
  }

  // Looks the row up by its title at each call, so a test must use the new title once a post is
  // renamed.
  webui::Element row(std::string_view title) { return page->find_text(title, ".post-item-title").parent(); }
  std::vector<std::string> titles() { return page->texts(".post-item-title"); }
  std::vector<std::string> headings() { return page->texts(".section-label"); }

  // The tags differ in case on purpose of the filter tests: Alpha and alpha, travel and Travel
  // belong to different posts.
  const Path site = make_site(
      {{"q/anger.md", yaml_post("title: Ärger\ndate: 2024-05-02\ntags: [beta, Alpha]")},
       {"q/guide.md",
        yaml_post("title: Lisbon\ndate: 2024-05-01\ndescription: A guide\ntags: [alpha, travel, beta]")},
       {"b/old.md", yaml_post("title: Old\ntags: [Travel]", "Long published.")},
       {"fr/q/bonjour.md", yaml_post("title: Bonjour")}},
      {.content_paths = ContentPaths{{{"en", {"q", "b"}}, {"fr", {"fr/q", "fr/b"}}}}});
};

TEST_F(PostListTest, ShowsDraftsWithTheirPlanAndButtonsAndPublishedPostsWithout) {
  EXPECT_THAT(headings(), ElementsAre("Drafts (2)", "Published (1)"));
  EXPECT_THAT(titles(), ElementsAre("Ärger", "Lisbon", "Old"));
  EXPECT_THAT(row("Ärger").texts("span"), ElementsAre("Review", "⏱ Mar 5, 2999, 14:30"));
  // The selector takes the row's direct children, so the last text is that of both buttons run
  // together.
  EXPECT_THAT(row("Lisbon").texts("> div"), ElementsAre("Lisbon", "A guide", "2024-05-01", "Publish✕"));
  EXPECT_FALSE(row("Old").has("button"));
  // Sorting ignores case but merging doesn't: beta, which two drafts have, is offered once, while
  // Alpha and alpha stay apart.
  EXPECT_THAT(page->texts(".list-filters option"),
              ElementsAre("All tags", "Alpha", "alpha", "beta", "travel", "Travel"));
}

TEST_F(PostListTest, ARowIsReachedWithTabAndOpensWithEnter) {
  EXPECT_EQ(row("Old").attribute("tabindex"), "0");
  row("Old").press("Enter");
  EXPECT_EQ(app.selected_post.peek()->title, "Old");
  // Enter on a button in a row is the button's.
  row("Lisbon").find_text("Publish").press("Enter");
  EXPECT_EQ(app.selected_post.peek()->title, "Old");
}

// A search of blanks counts as none, so the headings give plain totals. “Travel  GUIDE” finds
// Lisbon, which has both words in some case; Old has the tag Travel but no “guide”. A tag must
// match exactly: Alpha leaves out Lisbon, whose tag is alpha.
TEST_F(PostListTest, FiltersByEveryWordAndTheExactTag) {
  const struct {
    const char *search, *tag;
    std::vector<std::string> titles, headings;
  } cases[] = {
      {"  ", "", {"Ärger", "Lisbon", "Old"}, {"Drafts (2)", "Published (1)"}},
      {"Travel  GUIDE", "", {"Lisbon"}, {"Drafts (1 found)", "Published (0 found)"}},
      {"ärger", "", {"Ärger"}, {"Drafts (1 found)", "Published (0 found)"}},
      {"pub", "", {"Old"}, {"Drafts (0 found)", "Published (1 found)"}},
      {"", "Travel", {"Old"}, {"Drafts (0 found)", "Published (1 found)"}},
      {"lisbon", "Alpha", {}, {"Drafts (0 found)", "Published (0 found)"}},
  };
  for (const auto& c : cases) {
    // Both fields are filled in each round, an empty string included, so no filter is left over
    // from the round before.
    page->find(".list-filters input").fill(c.search);
    page->find(".list-filters select").fill(c.tag);
    EXPECT_EQ(titles(), c.titles) << c.search << c.tag;
    EXPECT_EQ(headings(), c.headings) << c.search << c.tag;
  }
}

TEST_F(PostListTest, AChosenTagOutlastsALanguageSwitchAndCanStillBeLifted) {
  page->find(".list-filters select").fill("beta");
  page->find_text("FR").click();
  // The one French post has no tags, so beta hides it. The tag box has to stay while a tag is
  // chosen, or the user couldn't get the post back.
  EXPECT_THAT(titles(), IsEmpty());

  page->find(".list-filters select").fill("");
  EXPECT_THAT(titles(), ElementsAre("Bonjour"));
  // With no tag chosen and none to offer, the box goes away.
  EXPECT_FALSE(page->has(".list-filters select"));
}

TEST_F(PostListTest, TheSelectionSurvivesAReloadInWhichThePostChanged) {
  row("Lisbon").click();
  // Same file, new title: the selection has to follow the path, since neither title nor content is
  // left to match.
  test::write(site / "q/guide.md", yaml_post("title: Porto"));
  reload_posts(app);
  EXPECT_THAT(page->texts(".selected .post-item-title"), ElementsAre("Porto"));
}

TEST_F(PostListTest, DeletingClearsTheSelectionOnlyWhenItWasThatDraft) {
  row("Lisbon").click();
  app.editing.set(true);

  // Another draft is selected and being edited here, and both states must outlast this deletion.
  row("Ärger").find_text("✕").click();
  EXPECT_EQ(app.selected_post.peek().value().title, "Lisbon");
  EXPECT_TRUE(app.editing.peek());
  EXPECT_EQ(page->find(".list-notice .notice-text").text(), "Moved “Ärger” to the Trash.");
  // The trash lies under the sandbox's own home folder, so the test leaves the user's trash alone.
  EXPECT_THAT(test::files_in(test::sandbox() / "home/.local/share/Trash/files"), ElementsAre("anger.md"));

  row("Lisbon").find_text("✕").click();
  // Now the selected draft itself goes. Editing ends with it, as there is no post left to edit.
  EXPECT_EQ(app.selected_post.peek(), std::nullopt);
  EXPECT_FALSE(app.editing.peek());
  EXPECT_THAT(titles(), ElementsAre("Old"));
  EXPECT_THAT(test::files_in(site / "q"), IsEmpty());
}

TEST_F(PostListTest, AFailedDeleteIsReportedAndChangesNothing) {
  row("Lisbon").click();
  // The file vanishes without a reload, so the row is still there to click and the deletion fails
  // on the missing file.
  remove(site / "q/guide.md");
  row("Lisbon").find_text("✕").click();
  // Under the rows, where it moves none of them.
  EXPECT_EQ(page->find(".list-foot .list-notice .notice-text").text(),
            "Couldn't delete: No such file or directory");
  EXPECT_FALSE(page->find(".list-head").has(".list-notice"));
  EXPECT_TRUE(row("Lisbon").has_class("selected"));
}

// Separate from PostListTest because that fixture launches on its own site before a test begins.
class PostListDatesTest : public ScreenTest {};

TEST_F(PostListDatesTest, ShowEachDateAsTheDayAndTimeItNamesWhateverItsForm) {
  const Path site = make_site({{"b/hugo.md", yaml_post("title: Hugo\ndate: 2023-08-26 00:00:00+0000")},
                               {"b/astro.md", yaml_post("title: Astro\npubDate: 'Jul 08 2022'")},
                               {"b/odd.md", yaml_post("title: Odd\ndate: someday")}},
                              {.content_paths = ContentPaths{{{"en", {"q", "b"}}}}, .preset = Preset::generic});
  launch_on(site);
  // A time is shown when the date names one, even midnight; a date without one gets none. What
  // can't be read as a date is shown as written.
  EXPECT_THAT(page->texts(".post-item-date"), ElementsAre("2023-08-26 00:00", "2022-07-08", "someday"));
}

TEST(PostListGrowth, ALongListShowsAScreenfulFirstAndThenEveryPost) {
  test::Files files;
  // Padding to three digits makes the order of names that of the numbers, so Post 499 comes last.
  for (int number = 0; number < 500; ++number)
    files.push_back(
        {fmt::format("q/post-{:03}.md", number), yaml_post(fmt::format("title: Post {:03}", number))});
  // The app finds its site through the saved config, so this has to come before the page is built.
  test::must(save_app_config(
      {.project_path = make_site(files, {.content_paths = ContentPaths{{{"en", {"q", "b"}}}}})}));
  webui::HeadlessHost page(webui::component(App));
  const auto rows = [&] { return page.texts(".post-item-title").size(); };
  // The heading counts the whole list from the start, while just 40 rows are there; the others
  // follow as the page's clock moves on.
  EXPECT_EQ(page.texts(".section-label").front(), "Drafts (500)");
  EXPECT_EQ(rows(), 40u);
  page.advance(std::chrono::seconds(1));
  EXPECT_EQ(rows(), 500u);
  EXPECT_EQ(page.texts(".post-item-title").back(), "Post 499");
}

}  // namespace
}  // namespace inkharbour
