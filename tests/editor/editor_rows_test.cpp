/*
 * Drives the rows around the editor's text: counts, stage and publish time, date, findings, link
 * check and copies to other blogs. A test acts on the page's controls and then compares what the
 * page shows with what is stored in the plan, in the post's file or in a fake server's list of
 * requests. Time moves only as far as a test advances it, and background work can be held and
 * released, which lets a test act while a job is still under way. The cross-posting tests launch
 * the window a second time with accounts set up.
 */
#include <fmt/format.h>

#include "base/text.h"
#include "src/crosspost/record.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/fake_server.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class EditorRows : public EditorTest {
 protected:
  // Loads the plan from the site's folder at each call, so a test sees what was stored and not
  // what the row shows.
  Entry planned() { return plan_draft_entry(load_plan(site), "en", "tides.md"); }
};

TEST_F(EditorRows, EachPostOpensInAScrollingBoxOfItsOwn) {
  // A new box is at its top, wherever the last post's was scrolled to.
  const auto box = page->find(".editor-post");
  open("Winds");
  // The old element must have left the page. A box that was merely refilled would keep its scroll
  // position.
  EXPECT_FALSE(box.in_page());
  EXPECT_EQ(page->find(".editor-post").find_text("Title", "label").parent().find("input").value(), "Winds");
}

TEST_F(EditorRows, WordsAndMinutesFollowTheText) {
  const auto words = [](size_t count) { return base::join(std::vector<std::string>(count, "a"), " "); };
  // Minutes are the words divided by 225, rounded up, and at least 1: 225 words take 1 minute, 226
  // take 2, and an empty text still says 1. A tab, a line break and a no-break space each part two
  // words.
  const std::pair<std::string, std::string> cases[] = {{"", "0 words · 1 min read"},
                                                       {"a\tb\nc\u00a0d", "4 words · 1 min read"},
                                                       {words(225), "225 words · 1 min read"},
                                                       {words(226), "226 words · 2 min read"}};
  for (const auto& [text, stats] : cases) {
    body().fill(text);
    EXPECT_EQ(page->find(".editor-stats").text(), stats);
  }
}

TEST_F(EditorRows, StageAndPublishTimeAreKeptApartInThePlanAndLeaveTypingAlone) {
  EXPECT_FALSE(page->has(".crosspost-row"));
  EXPECT_FALSE(page->has(".schedule-row button[title=\"Don't publish it automatically\"]"));
  // Left unsaved on purpose: the plan is written several times below, and the typed "!" must still
  // be in the post afterwards.
  body().type("!");
  field("Stage", "select").fill("review");
  field("Publish on").fill("2026-11-28 08:30");
  field("Publish on").press("Enter");
  EXPECT_EQ(planned(), (Entry{Stage::review, "2026-11-28T08:30"}));
  EXPECT_EQ(row("Tides").find(".stage-badge").text(), "Review");
  EXPECT_EQ(app.selected_post.peek()->body(), "High water.!");

  // Going back to the default stage must not take the time with it.
  field("Stage", "select").fill("draft");
  EXPECT_EQ(field("Publish on").value(), "2026-11-28 08:30");
  page->find_text("✕", ".schedule-row button").click();
  // A draft with the default stage and no time has nothing to store, so its entry goes and the
  // plan equals an empty one.
  EXPECT_EQ(load_plan(site), Plan{});
  EXPECT_EQ(field("Publish on").value(), "");

  field("Publish on").fill("2026-11-28T08:30");
  // Leaving the field stores the time just as Enter does.
  field("Publish on").leave();
  EXPECT_EQ(planned().publish_at, "2026-11-28T08:30");
  EXPECT_EQ(field("Publish on").value(), "2026-11-28 08:30") << "what is stored, in the form it is typed";
  // An emptied field means no publish time, which is not an error.
  field("Publish on").fill("");
  field("Publish on").leave();
  EXPECT_EQ(load_plan(site), Plan{});
}

TEST_F(EditorRows, APublishTimeIsTakenWholeAsTypedOrRefusedWithItsForm) {
  const auto time = field("Publish on");
  // Returns all the messages shown, so the checks below also prove that there is just one, or
  // none.
  const auto refusal = [&] { return page->texts(".meta-tags .field-error"); };
  const std::string form = "Not saved: write it as 2026-12-29 07:41 (year-month-day hours:minutes)";
  const std::string to_come = "Pick a time to come: a draft scheduled in the past is published right away.";

  // Typed key by key into the empty field: nothing half typed reaches the plan.
  time.type("2026-12-29 07:4");
  EXPECT_EQ(load_plan(site), Plan{});
  time.type("1");
  time.press("Enter");
  EXPECT_EQ(planned().publish_at, "2026-12-29T07:41");
  EXPECT_EQ(time.value(), "2026-12-29 07:41");
  EXPECT_THAT(refusal(), testing::IsEmpty());

  // The clock stands at 2026-11-02 09:05:07, so 09:05 counts as past. The year 0020 is answered
  // with the form, as a mistyped year, although it is past too.
  const std::pair<std::string, std::string> refused[] = {
      {"2026-11-02 09:05", to_come},  // the present minute has begun already
      {"2026-11-01 08:30", to_come}, {"0020-11-28 08:30", form},          {"29.12.2026 07:41", form},
      {"2026-12-29 25:00", form},    {"2026-12-29 07:41 tomorrow", form},
  };
  for (const auto& [text, reason] : refused) {
    time.fill(text);
    time.leave();
    EXPECT_THAT(refusal(), ElementsAre(reason)) << text;
    // A refused text leaves the time stored earlier in force, so the field and the plan differ
    // until the text is mended or dropped.
    EXPECT_EQ(planned().publish_at, "2026-12-29T07:41") << text;
    EXPECT_EQ(time.value(), text) << "the field keeps what was typed, to be mended";
  }
  // Escape gives up the typed text: the stored time returns and the message goes.
  time.press("Escape");
  EXPECT_EQ(time.value(), "2026-12-29 07:41");
  EXPECT_THAT(refusal(), testing::IsEmpty());

  // Blanks around the time and an hour of one digit are accepted; both the plan and the field then
  // get the padded form, 07:05.
  time.fill(" 2026-12-30 7:05 ");
  time.press("Enter");
  EXPECT_EQ(planned().publish_at, "2026-12-30T07:05");
  EXPECT_EQ(time.value(), "2026-12-30 07:05");
}

TEST_F(EditorRows, ATimeLeftTypedInTheFieldIsStoredWhenThePostCloses) {
  field("Publish on").type("2026-12-29 07:41");
  // Neither Enter nor a leave comes first, so closing the post has to store the time itself, and
  // under tides.md, not under the post being opened.
  open("Winds");
  EXPECT_EQ(planned().publish_at, "2026-12-29T07:41");

  field("Publish on").type("2026-11-01 07:41");  // a time that has passed is not stored
  open("Tides");
  EXPECT_EQ(plan_draft_entry(load_plan(site), "en", "winds.md"), Entry{});
}

TEST_F(EditorRows, ThePickerGivesADayAndKeepsTheTypedTime) {
  const auto open_picker = [&] {
    page->find(".schedule-row button[title=\"Pick the day from a calendar\"]").click();
  };
  // With nothing in the field the calendar opens on the clock's month, where the 1st is over and
  // the 2nd is today.
  open_picker();
  EXPECT_EQ(page->find(".time-picker-bar span").text(), "November 2026");
  EXPECT_TRUE(page->find_text("1", ".in-month").disabled()) << "a day that has passed";
  EXPECT_FALSE(page->find_text("2", ".in-month").disabled());
  page->find(".time-picker-bar button[title=\"The month after\"]").click();
  EXPECT_EQ(page->find(".time-picker-bar span").text(), "December 2026");
  page->find_text("29", ".in-month").click();
  // No time was typed, so the day gets 09:00.
  EXPECT_EQ(planned().publish_at, "2026-12-29T09:00");
  EXPECT_EQ(field("Publish on").value(), "2026-12-29 09:00");
  EXPECT_FALSE(page->has(".time-picker"));

  // Not confirmed with Enter: the picker has to read the field's text, not the plan, which still
  // holds 29 December. It opens on January with the 5th marked, and picking the 8th keeps 07:41.
  field("Publish on").fill("2027-01-05 07:41");
  open_picker();
  EXPECT_EQ(page->find(".time-picker-bar span").text(), "January 2027");
  EXPECT_THAT(page->texts(".time-picker-day.picked"), ElementsAre("5"));
  page->find_text("8", ".in-month").click();
  EXPECT_EQ(planned().publish_at, "2027-01-08T07:41");
  EXPECT_EQ(field("Publish on").value(), "2027-01-08 07:41");
}

TEST_F(EditorRows, ADateThatDoesNotReadIsNotWrittenAndTheFieldSaysWhy) {
  const auto date = field("Date");
  const auto complaint = [&] { return page->texts(".meta-row .field-error"); };
  // Unlike the publish time, this field belongs to the post's file and is saved by the autosave. A
  // date that doesn't read must leave the old line in the file.
  date.fill("x");
  page->advance(kAutosave);
  EXPECT_THAT(complaint(), ElementsAre("Not saved: write it as 2026-01-31 or 2026-01-31 14:30"));
  EXPECT_THAT(test::read(tides), HasSubstr("date: 2026-10-01\n"));

  // Hugo's own form too.
  for (const std::string_view reads :
       {"2026-03-05", "2026-03-05 14:30", "2026-03-05T14:30:00+02:00", "2023-08-26 00:00:00+0000", ""}) {
    date.fill(reads);
    page->advance(kAutosave);
    EXPECT_THAT(complaint(), testing::IsEmpty()) << reads;
    // A date is written as typed and without quotes, whichever form it has; an emptied one becomes
    // a pair of quotes, so the key stays.
    EXPECT_THAT(test::read(tides), HasSubstr(reads.empty() ? "date: \"\"\n" : fmt::format("date: {}\n", reads)));
  }
}

TEST_F(EditorRows, AQueuedPostIsADraftWhateverItsStatusSays) {
  // The folder decides, not the front matter: a file in the queue gets the plan row even when its
  // status is another word than draft.
  test::write(site / "content/en/queue/notes.md", yaml_post("title: Notes\nstatus: review", "Half done."));
  page->find_text("↻").click();
  open("Notes");
  EXPECT_TRUE(page->has(".plan-row"));
  EXPECT_FALSE(page->has(".crosspost-row"));
}

TEST_F(EditorRows, APlanThatCannotBeWrittenIsReportedAndTheRowShowsWhatHolds) {
  // A lone brace is not valid JSON, so the new stage cannot be stored. The select must then fall
  // back to "draft", or it would show a stage that no plan holds.
  test::write(plan_path(site), "{");
  field("Stage", "select").fill("idea");
  EXPECT_THAT(status(), StartsWith("Couldn't save the schedule: "));
  EXPECT_EQ(field("Stage", "select").value(), "draft");
}

TEST_F(EditorRows, FindingsFollowEveryKeystroke) {
  field("Description", "textarea").fill(std::string(60, 'd'));
  body().fill("FIXME");
  // Both lists are matched whole: with this description, the one word gives one problem and one
  // warning and nothing more.
  EXPECT_THAT(page->texts(".check.problem"), ElementsAre("It still says “FIXME”."));
  EXPECT_THAT(page->texts(".check.warning"), ElementsAre("It is 1 words long."));
  EXPECT_FALSE(page->has(".checks-ok"));

  body().fill(base::join(std::vector<std::string>(150, "word"), " "));
  EXPECT_EQ(page->find(".checks-ok").text(), "✓ Nothing to fix");
}

TEST_F(EditorRows, TheLinkCheckTriesTheUnsavedTextAndBelongsToItsPost) {
  page->find_text("Check links").click();
  EXPECT_EQ(status(), "Every link answers.");

  const std::string failure = std::string(test::kClosedUrl) + " couldn't be reached.";
  // The link stands only in the editor, as no save has happened, so a check that read the file
  // would miss it.
  body().fill(std::string("[a](") + test::kClosedUrl + ")");
  page->find_text("Check links").click();
  // Typing after the check must not wipe its result, although the other findings are worked out
  // again.
  body().type("!");
  EXPECT_THAT(page->texts(".check.warning"), Contains(failure));

  // The check is held until another post is open. Its answer then comes too late and must neither
  // appear under "Winds" nor leave that post's button disabled.
  page->hold_jobs();
  page->find_text("Check links").click();
  EXPECT_TRUE(page->find_text("Checking links…").disabled());
  open("Winds");
  page->release_jobs();
  EXPECT_THAT(page->texts(".check.warning"), Not(Contains(failure)));
  EXPECT_FALSE(page->find_text("Check links").disabled());
}

// Opens the published post with two accounts set up, dev.to and a WordPress that the fake server
// plays. The site's address is saved before the launch, because a copy is refused without one.
class EditorCrosspost : public EditorTest {
 protected:
  EditorCrosspost() {
    // The usual answer, with the id and link that a successful send needs. A test can register
    // another for the same path.
    blog.on("POST", "/wp-json/wp/v2/posts", {201, R"({"id": 7, "link": "https://wp.example/reefs"})"});
    must(save_project_config({.site_url = "https://notes.example", .preset = Preset::inkharbour}, site));
    launch({.project_path = site,
            .crosspost = {.devto_key = "key",
                          .wordpress_url = blog.url(),
                          .wordpress_user = "me",
                          .wordpress_password = "secret"}});
    open("Reefs");
  }
  std::vector<std::string> buttons() { return page->texts(".crosspost-row button"); }

  test::FakeServer blog;
};

TEST_F(EditorRows, APublishedPostWithoutAccountsGetsAHintInPlaceOfThePlan) {
  // The base fixture launches without accounts, so the row has only its hint to show.
  open("Reefs");
  EXPECT_FALSE(page->has(".schedule-row"));
  EXPECT_THAT(page->find(".crosspost-row .settings-hint").text(), StartsWith("Add dev.to, Hashnode"));
}

TEST_F(EditorCrosspost, SavesThenSendsAndOffersAnUpdateAfterwards) {
  EXPECT_EQ(page->find_text("WordPress").attribute("title"),
            "Send to WordPress as a draft, with this post's address as canonical");
  body().fill("Fresh coral.");
  // Holding the job separates the two steps: the file must have the new text while the request is
  // still waiting.
  page->hold_jobs();
  page->find_text("WordPress").click();
  EXPECT_THAT(test::read(site / "content/en/blog/reefs.md"), HasSubstr("Fresh coral."));
  EXPECT_THAT(buttons(), ElementsAre("dev.to", "Sending…"));
  EXPECT_TRUE(page->find_text("dev.to").disabled());
  // The autosave's moment passes during the send, and its message must not replace the one about
  // sending.
  page->advance(kAutosave);
  EXPECT_EQ(status(), "Sending to WordPress…");

  page->release_jobs();
  EXPECT_THAT(blog.requests().at(0).body, HasSubstr("Fresh coral."));
  EXPECT_EQ(status(), "On WordPress: https://wp.example/reefs");
  // The stored id turns the button into an update of the same copy, so a second click makes no
  // second post.
  EXPECT_THAT(page->find_text("↻ WordPress").attribute("title").value(), StartsWith("Update WordPress"));
  EXPECT_EQ(page->find(".crosspost-link").attribute("href"), "https://wp.example/reefs");
}

TEST_F(EditorCrosspost, ASendOutlastsTheEditorAndCannotBeStartedTwice) {
  page->hold_jobs();
  page->find_text("WordPress").click();
  // Leaving the tab and coming back must not lose the running send; a button enabled again here
  // would allow a duplicate.
  page->find_text("Calendar").click();
  page->find_text("Blog").click();
  EXPECT_TRUE(page->find_text("Sending…").disabled());

  page->find_text("+ New post").click();
  page->release_jobs();
  // No post is open when the answer comes, so it goes to the notice over the list instead of the
  // editor's status line.
  EXPECT_EQ(notice(), "On WordPress: https://wp.example/reefs");
}

TEST_F(EditorCrosspost, AFailureThatArrivesDuringTypingIsShownAfterTheSave) {
  // Replaces the fixture's answer: the status is 201 but there is no id, which counts as a
  // failure.
  blog.on("POST", "/wp-json/wp/v2/posts", {201, "{}"});
  page->hold_jobs();
  page->find_text("WordPress").click();
  // The failure arrives while this edit is unsaved. After the autosave the status line must show
  // the failure, not "Saved at", or the user would never learn of it.
  body().type("!");
  page->release_jobs();
  page->advance(kAutosave);
  EXPECT_EQ(status(), "Couldn't send to WordPress: WordPress gave no id");
  EXPECT_FALSE(page->find_text("WordPress").disabled());
}

TEST_F(EditorCrosspost, NoCopyGoesOutWhileTheSiteHasNoAddress) {
  // Overwrites the fixture's settings with ones that have no address. The send must stop before
  // any request, and the button keeps its plain name because nothing was recorded.
  must(save_project_config({.preset = Preset::inkharbour}, site));
  page->find_text("WordPress").click();
  EXPECT_THAT(status(),
              StartsWith("Couldn't send to WordPress: The site's address isn't known, so the copy's links"));
  EXPECT_THAT(status(), HasSubstr("set \"Site address\" under This site in the settings"));
  EXPECT_TRUE(blog.requests().empty());
  EXPECT_THAT(buttons(), ElementsAre("dev.to", "WordPress"));
}

TEST_F(EditorCrosspost, OnlyAPlainWebAddressBecomesALink) {
  // An empty address, two schemes other than the web's, and a web address with a quote and a blank
  // in it. The copy still counts as sent, so the button offers an update, but there is no link to
  // click.
  for (const char* url : {"", "javascript:alert(1)", "file:///etc/passwd", "https://a.example/\" b"}) {
    must(record_crosspost(site, "en", "reefs.md", CrosspostTarget::devto, {"1", url}));
    // The record was written behind the window's back, so the posts have to be loaded again to
    // show it.
    reload_posts(app);
    EXPECT_THAT(buttons(), ElementsAre("↻ dev.to", "WordPress"));
    EXPECT_FALSE(page->has(".crosspost-link")) << url;
  }
}

}  // namespace
}  // namespace inkharbour
