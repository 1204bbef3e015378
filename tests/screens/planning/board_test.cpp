/*
 * Runs the planning board headless against sites made on disk. A test writes posts and plan
 * entries first and then calls show(), which launches the app on the board tab. It acts through
 * cards, buttons and the title input, and checks the columns on the page as well as the plan and
 * files left behind. A post's column comes from its folder together with its plan entry, so the
 * fixtures set up both.
 */
#include <fmt/core.h>

#include "tests/screens/fixture.h"
#include "tests/support/read_only.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// The values index the `.board-column` elements, so their order has to match the order of the
// columns on the page.
enum Column { ideas, drafts, review, scheduled, published };

class BoardTest : public ScreenTest {
 protected:
  void SetUp() override { test::set_clock("2026-11-02T09:00:00"); }

  void show(const Path& site) { launch({.project_path = site, .last_tab = "board"}); }
  std::vector<std::string> titles(Column column) {
    return page->find_all(".board-column")[column].texts(".board-card-title");
  }
  webui::Element card(std::string_view title) { return page->find_text(title, ".board-card-title").parent(); }
  webui::Element title_input() { return page->find(".board-bar input"); }
  void add_idea(std::string_view title) {
    title_input().fill(title);
    page->find_text("Add idea").click();
  }

  // German comes first, and a test that adds an idea without picking a language expects it under
  // `de`.
  static ProjectConfig two_languages() {
    return {.content_paths =
                ContentPaths{{{"de", {"de/queue", "de/blog"}}, {"en", {"en/queue", "en/blog"}}}}};
  }
};

TEST_F(BoardTest, AnEmptySiteShowsWhatEachColumnIsFor) {
  show(make_site({}));
  EXPECT_THAT(page->texts(".board-column-head"),
              ElementsAre("Ideas 0", "Drafts 0", "Review 0", "Scheduled 0", "Published 0"));
  EXPECT_THAT(page->texts(".board-empty"),
              ElementsAre("Titles to write about. Add one above.", "Being written.",
                          "Written, to read again before it goes out.",
                          "Published automatically at their time. Set it in the editor.", "The latest out."));
  EXPECT_FALSE(page->has(".lang-tabs"));
}

// The two `a.md` and two `b.md` files share names across languages, so a plan entry has to be
// looked up by language and file name together.
TEST_F(BoardTest, SortsThePostsOfAllLanguagesIntoColumns) {
  test::Files files{{"en/queue/a.md", yaml_post("title: Sooner")},
                    {"de/queue/a.md", yaml_post("title: Later")},
                    {"en/queue/b.md", yaml_post("title: Draft\ndate: 2026-01-05")},
                    {"de/queue/b.md", yaml_post("title: Parked\nstatus: parked")},
                    {"de/blog/undated.md", yaml_post("title: Undated")}};
  // Thirteen dated posts, one more than the column shows. Odd days are German and even days
  // English, so the newest-first order has to mix both languages.
  for (int day = 10; day <= 22; ++day) {
    files.emplace_back(fmt::format("{}/blog/{}.md", day % 2 ? "de" : "en", day),
                       yaml_post(fmt::format("title: Day {0}\ndate: 2026-03-{0}", day)));
  }
  const Path site = make_site(files, two_languages());
  // A publish time outweighs the stage: this entry is marked as an idea but belongs under
  // Scheduled.
  must(plan_set_draft_entry(site, "en", "a.md", Stage::idea, PublishTimeChange{"2026-12-01T08:00"}));
  must(plan_schedule_draft(site, "de", "a.md", "2026-12-24T18:30"));
  show(site);

  // Published holds 14 files, yet counts 12: days 22 down to 11. Day 10 and the undated post fall
  // off the end.
  EXPECT_THAT(page->texts(".board-count"), ElementsAre("0", "2", "0", "2", "12"));
  EXPECT_THAT(titles(drafts), ElementsAre("Parked", "Draft"));
  EXPECT_THAT(titles(scheduled), ElementsAre("Sooner", "Later"));
  EXPECT_EQ(titles(published).front(), "Day 22");
  EXPECT_EQ(titles(published).back(), "Day 11");
  EXPECT_EQ(page->count(".board-empty"), 2);

  EXPECT_THAT(card("Later").texts(".board-card-meta span"), ElementsAre("DE", "⏱ Dec 24, 18:30"));
  EXPECT_THAT(card("Draft").texts(".board-card-meta span"), ElementsAre("EN", "2026-01-05"));
  EXPECT_TRUE(card("Parked").has("button")) << "a queued post is a draft whatever its status says";
  EXPECT_FALSE(card("Day 22").has("button"));
}

// The post starts with both a stage and a publish time. The steps run on one card in sequence, so
// each row's offered buttons depend on where the row before it left the card.
TEST_F(BoardTest, ButtonsMoveACardWithoutOpeningIt) {
  const Path site = make_site({{"content/en/queue/a.md", yaml_post("title: A")}});
  must(plan_set_draft_entry(site, "en", "a.md", Stage::review, PublishTimeChange{"2026-12-01T08:00"}));
  show(site);
  // Selected by hand because the buttons never open the card. The last checks then show that a
  // move also updates the copy the editor holds.
  app.selected_post.set(*each_blog_post(app.posts.peek()).front());
  EXPECT_FALSE(page->has(".preview-lang-badge"));

  // Unscheduling drops only the time, so the card falls back to the stage it had, which is review.
  // From there it goes to drafts, ideas, drafts and review again.
  const struct {
    std::vector<std::string> offered;
    std::string clicked;
    Column lands_in;
  } steps[] = {{{"Unschedule"}, "Unschedule", review},
               {{"‹ Draft"}, "‹ Draft", drafts},
               {{"‹ Idea", "Review ›"}, "‹ Idea", ideas},
               {{"Draft ›"}, "Draft ›", drafts},
               {{"‹ Idea", "Review ›"}, "Review ›", review}};
  for (const auto& [offered, clicked, lands_in] : steps) {
    ASSERT_EQ(card("A").texts("button"), offered);
    card("A").find_text(clicked, "button").click();
    EXPECT_THAT(titles(lands_in), ElementsAre("A")) << clicked;
  }
  EXPECT_EQ(card("A").find("button").attribute("title"), "Back to Draft");
  // Equal to an entry with nothing but a stage, so the publish time really left the plan and isn't
  // just hidden.
  EXPECT_EQ(plan_draft_entry(load_plan(site), "en", "a.md"), Entry{Stage::review});
  // What the editor will show when the blog tab comes back.
  EXPECT_EQ(app.selected_post.peek()->stage, Stage::review);
  EXPECT_EQ(app.selected_post.peek()->publish_at, std::nullopt);
}

TEST_F(BoardTest, ACardOpensItsPost) {
  const Path site = make_site({{"en/queue/a.md", yaml_post("title: A")}}, two_languages());
  show(site);
  EXPECT_TRUE(card("A").prevents_default(webui::EventType::mousedown)) << "a drag would select text";
  card("A").press("Enter");
  EXPECT_EQ(app.tab.peek(), Tab::blog);
  EXPECT_EQ(app.selected_post.peek()->path, site / "en/queue/a.md");
  EXPECT_EQ(page->find(".panel-left .lang-tabs .active").text(), "EN");
}

TEST_F(BoardTest, AddsAnIdeaInTheChosenLanguage) {
  ProjectConfig config = two_languages();
  config.bundles = true;
  const Path site = make_site({}, config);
  show(site);

  // A title of spaces counts as empty: the button is disabled and Enter adds nothing.
  title_input().fill("   ");
  EXPECT_TRUE(page->find_text("Add idea").disabled());
  title_input().press("Enter");
  title_input().fill(" Erste Idee ");
  // Any key reaches the same input, but only Enter may add the idea.
  title_input().press("a");
  EXPECT_THAT(titles(ideas), IsEmpty());

  // The spaces around the title are trimmed for the card and for the file name, and the input is
  // emptied for the next idea.
  title_input().press("Enter");
  EXPECT_EQ(title_input().value(), "");
  page->find(".board-bar").find_text("EN").click();
  add_idea("Second");
  EXPECT_THAT(titles(ideas), ElementsAre("Erste Idee", "Second"));
  // With bundles on, each idea is a folder named after its title with an `index.md` inside. The
  // first lies under `de`, the second under `en` after the click on EN.
  EXPECT_THAT(test::files_in(site),
              testing::IsSupersetOf({"de/queue/erste-idee/index.md", "en/queue/second/index.md"}));
}

// The plan has a time for `again.md` although no such file exists. The new idea gets that very
// name, and would land under Scheduled if the old entry were kept.
TEST_F(BoardTest, AnIdeaDoesNotInheritThePublishTimeOfADeletedFile) {
  const Path site = make_site({});
  must(plan_schedule_draft(site, "en", "again.md", "2026-12-01T08:00"));
  show(site);
  add_idea("Again");
  EXPECT_THAT(titles(ideas), ElementsAre("Again"));
}

TEST_F(BoardTest, AnIdeaThatCannotBeWrittenKeepsItsTitle) {
  // A plain file sits where the queue folder belongs, so no draft can be written below it.
  show(make_site({{"content/en/queue", "a file in the folder's place"}}));
  add_idea("Kept");
  EXPECT_THAT(page->find(".board-notice .notice-text").text(), StartsWith("Couldn't add the idea: "));
  EXPECT_EQ(title_input().value(), "Kept");
}

// Covers two failures: a plan that can't be read, where nothing may be added or overwritten, and
// one that can be read but not saved, where the draft exists before its stage fails to stick.
TEST_F(BoardTest, SaysWhenThePlanCannotBeChanged) {
  const Path site =
      make_site({{"content/en/queue/a.md", yaml_post("title: A")}, {".inkharbour/plan.json", "{ damaged"}});
  show(site);
  add_idea("B");
  EXPECT_THAT(page->find(".board-notice .notice-text").text(),
              AllOf(StartsWith("Couldn't add the idea: "), HasSubstr("plan.json")));

  card("A").find_text("Review ›").click();
  EXPECT_THAT(page->find(".board-notice .notice-text").text(),
              AllOf(StartsWith("Couldn't move it: "), HasSubstr("plan.json")));
  // B is absent, so the unreadable plan stopped the idea before its file was written. A still
  // shows as a draft, the place for a queued post without a usable entry.
  EXPECT_THAT(titles(drafts), ElementsAre("A"));
  EXPECT_EQ(test::read(plan_path(site)), "{ damaged");

  // Now the plan is valid, and only writing to its folder fails. The queue lies elsewhere, so C's
  // file is still created and shows up under Drafts.
  test::write(plan_path(site), "{}");
  {
    const test::ReadOnlyFolder locked(plan_path(site).parent_path());
    add_idea("C");
  }
  EXPECT_THAT(page->find(".board-notice .notice-text").text(),
              StartsWith("Added as a draft, but couldn't mark it as an idea"));
  EXPECT_THAT(titles(drafts), ElementsAre("A", "C"));
}

}  // namespace
}  // namespace inkharbour
