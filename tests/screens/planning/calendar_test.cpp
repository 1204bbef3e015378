/*
 * Drives the month calendar through a headless page with a fixed clock. Tests put blog posts,
 * network posts and library items on disk, open the calendar, then click, drag or use the date
 * form. Results are read back from the place where each kind keeps its date: the plan for queued
 * posts, the file itself for published ones, the library for its items. Entries and days are
 * looked up afresh for each action, since a move redraws the grid.
 */
#include "tests/screens/fixture.h"
#include "tests/support/library_items.h"
#include "tests/support/read_only.h"
#include "tests/support/recorded_program.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
namespace library = hearthframe::library;
using test::must;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using webui::Element;
using webui::EventType;

// Shared by the drag and the form, which have to refuse a past time with the same words.
constexpr std::string_view kPastRefused =
    "Pick a time to come: a draft scheduled in the past is published right away.";

library::Item dated_item(std::string id, std::string date) {
  auto item = test::recording(std::move(id));
  item.date = std::move(date);
  return item;
}

/// Today is Tuesday, 10 November 2026, and the grid runs from 26 October to 6 December.
class CalendarTest : public ScreenTest {
 protected:
  // The 30 seconds matter: 12:00 today is already past while 12:01 is still to come.
  void SetUp() override { test::set_clock("2026-11-10T12:00:30"); }

  void show() { launch({.project_path = site, .last_tab = "calendar"}); }

  Path publish(const std::string& title, const std::string& date) {
    const Path file = site / "content/en/blog" / (title + ".md");
    test::write(file, yaml_post("title: " + title + "\ndate: " + date));
    return file;
  }
  // The date inside the file differs from the planned time on purpose. A queued draft belongs on
  // its planned day, so one that shows up on 1 November was placed by the wrong date.
  Path schedule(const std::string& title, const std::string& time) {
    const Path file = site / "content/en/queue" / (title + ".md");
    test::write(file, yaml_post("title: " + title + "\ndate: 2026-11-01"));
    must(plan_schedule_draft(site, "en", title + ".md", time));
    return file;
  }
  // Network posts live in folders of their own per network and language, so the path comes from
  // network_folders() and isn't spelled out as it is for the blog.
  Path publish(Network network, const std::string& topic, const std::string& lines) {
    const Path file = network_folders({}, site, network, "en").published / (topic + ".md");
    test::write(file, yaml_post("topic: " + topic + "\n" + lines));
    return file;
  }
  Path schedule(Network network, const std::string& topic, const std::string& time) {
    const Path file = network_folders({}, site, network, "en").queue / (topic + ".md");
    test::write(file, yaml_post("topic: " + topic));
    must(plan_schedule_network_post(site, network, "en", topic + ".md", time));
    return file;
  }
  // Loads the plan from disk each time, so it sees what was saved and not what the page shows.
  std::optional<std::string> planned(const std::string& title) {
    return plan_draft_entry(load_plan(site), "en", title + ".md").publish_at;
  }

  Element grid() { return page->find(".calendar-grid"); }
  /// Of November; 0 and less are October's last days.
  Element day(int number) { return page->find_all(".calendar-day").at(number + 5); }
  // Matches on the tooltip, which reads like "Scheduled: Timed — drag it…". The colon before and
  // the space after keep "Timed" from matching within a longer title.
  Element entry(const std::string& title) { return page->find(".calendar-item[title*=': " + title + " ']"); }
  std::string month() { return page->find(".calendar-title").text(); }
  std::string error() { return page->has(".calendar-error") ? page->find(".calendar-error").text() : ""; }
  Element date_input() { return page->find(".calendar-edit [type=date]"); }
  Element time_input() { return page->find(".calendar-edit [type=time]"); }

  // The mouseenter is what marks the target day, so it has to come between the press and the
  // release.
  void drag(const std::string& title, int to) {
    entry(title).mouse(EventType::mousedown);
    day(to).mouse(EventType::mouseenter);
    day(to).mouse(EventType::mouseup);
  }
  void edit(const std::string& title) { entry(title).find(".calendar-pen").click(); }
  void move_to(std::string_view date, std::string_view time) {
    date_input().fill(date);
    time_input().fill(time);
    page->find_text("Move").click();
  }

  // Made before SetUp() runs, as a member, so publish() and schedule() can write into it before
  // the app is launched.
  const Path site = make_site({});
};

// Weeks run from Monday to Sunday. February 2027 starts on a Monday and fills exactly four weeks.
// March 2026 starts on a Sunday: 6 days before it, 31 of its own and 5 after make 42 cells, 11 of
// them outside. February 2028 is a leap month: 1 + 29 + 5 = 35.
TEST_F(CalendarTest, ShowsOnlyTheWeeksThatAMonthNeeds) {
  const struct {
    const char *now, *title;
    size_t cells, outside;
    const char *first, *last;
  } months[] = {{"2027-02-15T00:00:00", "February 2027", 28, 0, "1", "28"},
                {"2026-03-15T00:00:00", "March 2026", 42, 11, "23", "5"},
                {"2028-02-15T00:00:00", "February 2028", 35, 6, "31", "5"}};
  for (const auto& expected : months) {
    test::set_clock(expected.now);
    show();
    const auto numbers = page->texts(".calendar-day-number");
    EXPECT_EQ(month(), expected.title);
    EXPECT_EQ(numbers.size(), expected.cells);
    EXPECT_EQ(page->count(".calendar-day.outside"), expected.outside);
    EXPECT_EQ(numbers.front(), expected.first);
    EXPECT_EQ(numbers.back(), expected.last);
    EXPECT_THAT(page->texts(".today"), ElementsAre("15"));
  }
}

TEST_F(CalendarTest, PagesAcrossTheYearAndBackToToday) {
  test::set_clock("2026-12-30T10:00:00");
  publish("January", "2027-01-20");
  show();
  // December's grid ends on 3 January, so the post on the 20th must not appear until the next
  // page.
  EXPECT_FALSE(page->has(".calendar-item"));
  page->find_text("›").click();
  EXPECT_EQ(month(), "January 2027");
  EXPECT_TRUE(page->has(".calendar-item"));
  // January's grid begins on 28 December and so includes today. It is marked as today without the
  // `outside` class that other days of a neighbouring month get.
  EXPECT_EQ(page->find(".today").classes(), "calendar-day today");

  page->find_text("‹").click();
  page->find_text("‹").click();
  EXPECT_EQ(month(), "November 2026");
  page->find_text("Today").click();
  EXPECT_EQ(month(), "December 2026");
}

// Entries without a time come first, then the rest by time; at 09:00 the blog draft precedes the
// network post. Four things must stay out: a date that can't be read, a queued file without a plan
// entry, an undated item, and a library item that belongs to this app, whose post the calendar
// would list by itself.
TEST_F(CalendarTest, ADayListsItsEntriesByTime) {
  publish("Out", "2026-11-20");
  publish("Unreadable", "someday");
  schedule("Nine", "2026-11-20T09:00");
  schedule("Untimed", "2026-11-20");
  test::write(site / "content/en/queue/unplanned.md", yaml_post("date: 2026-11-20"));
  schedule(Network::linkedin, "Launch", "2026-11-20T09:00");
  publish(Network::instagram, "Reel", "date: 2026-11-20T07:05\nmedia: [reel.mp4]");
  auto mirrored = dated_item("Mirrored", "2026-11-20");
  mirrored.app = "inkharbour";
  test::put_items({dated_item("Take", "2026-11-20"), dated_item("Undated", ""), mirrored});
  show();

  const struct {
    std::string text, classes, label;
  } expected[] = {
      {"Out", "", "Published: Out"},
      {"⏱ Untimed", " scheduled", "Scheduled: Untimed"},
      {"Take", " media hearth-status-ready", "Video in Ambrosel, Ready: Take"},
      {"ig07:05 Reel 🎞 video", " instagram", "Posted on Instagram: Reel (🎞 video)"},
      {"⏱ 09:00 Nine", " scheduled", "Scheduled: Nine"},
      {"⏱ in09:00 Launch", " scheduled linkedin", "LinkedIn, planned: Launch"},
  };
  const auto shown = day(20).find_all(".calendar-item");
  ASSERT_EQ(shown.size(), std::size(expected));
  // Counts the whole page, so an entry that should be left out can't hide on another day.
  EXPECT_EQ(page->count(".calendar-item"), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    // The pen button sits inside the entry, so its sign ends every entry's text.
    EXPECT_EQ(shown[i].text(), expected[i].text + "✎");
    EXPECT_EQ(shown[i].classes(), "calendar-item" + expected[i].classes);
    EXPECT_EQ(shown[i].attribute("title"), expected[i].label + " — drag it to another day to move it");
  }
}

TEST_F(CalendarTest, NamesTheLanguageWhenThereAreSeveralAndFollowsTheLibrary) {
  // The result is dropped and show() still opens `site`, so this relies on make_site() filling the
  // same folder again, now with two languages.
  make_site(
      {{"de/blog/a.md", yaml_post("title: A\ndate: 2026-10-26T09:00")}},
      {.content_paths = ContentPaths{{{"de", {"de/queue", "de/blog"}}, {"en", {"en/queue", "en/blog"}}}}});
  show();
  // Added after the launch: the calendar has to notice the library's change by itself once some
  // time passes. The two entries lie on the first and last day of the grid, so both ends are
  // covered.
  test::put_items({dated_item("Take", "2026-12-06")});
  page->advance(800ms);
  EXPECT_THAT(page->texts(".calendar-item"), ElementsAre("09:00 de · A✎", " · Take✎"));
}

TEST_F(CalendarTest, AClickOpensAPostInItsTab) {
  const Path blog_post = publish("Blog", "2026-11-03");
  const Path network_post = schedule(Network::x, "Short", "2026-11-20T10:00");
  // Kept to show that a plain click isn't taken for a drag: opening a scheduled post must leave
  // the plan's text as it was.
  const std::string plan = test::read(plan_path(site));
  show();
  entry("Short").click();
  EXPECT_EQ(app.tab.peek(), Tab::x);
  EXPECT_EQ(app.selected_network_post.peek()->path, network_post);
  EXPECT_EQ(test::read(plan_path(site)), plan);

  page->find_text("Calendar").click();
  entry("Blog").click();
  EXPECT_EQ(app.tab.peek(), Tab::blog);
  EXPECT_EQ(app.selected_post.peek()->path, blog_post);
}

// One item of each sort: no files, a file on disk, and a project to be opened by its own app. The
// middle one also has to clear the error that the first one left.
TEST_F(CalendarTest, AClickOpensALibraryItemOrSaysWhyNot) {
  test::RecordedProgram opener("xdg-open");
  auto idea = dated_item("Idea", "2026-11-03");
  idea.app = library::kLibraryApp;
  idea.status = library::Status::planned;
  idea.files.clear();
  auto file = dated_item("File", "2026-11-03");
  file.files = {{test::make_folder("media", {{"take.mp4", ""}}) / "take.mp4", library::Role::video}};
  auto project = dated_item("Project", "2026-11-03");
  project.open = "project-7";
  test::put_items({idea, file, project});
  show();

  entry("Idea").click();
  EXPECT_EQ(error(), "It has no file to open.");
  entry("File").click();
  EXPECT_THAT(opener.next_start(), ElementsAre(file.files[0].path));
  EXPECT_EQ(error(), "");
  entry("Project").click();
  EXPECT_THAT(error(), HasSubstr("Ambrosel"));
}

TEST_F(CalendarTest, ADragShowsAGhostAndEndsWhenThePointerLeaves) {
  schedule("Draft", "2026-11-20T10:00");
  show();
  // None of these three may start a drag: entering a day with nothing held, pressing the middle
  // button, and pressing on the pen.
  day(21).mouse(EventType::mouseenter);
  entry("Draft").mouse(EventType::mousedown, {.button = webui::MouseButton::middle});
  entry("Draft").find(".calendar-pen").mouse(EventType::mousedown);
  EXPECT_FALSE(page->has(".dragging") || page->has(".drop"));

  // The grip point inside the entry is remembered. The ghost is later drawn so that this point
  // stays under the pointer: 300 - 10 = 290 from the left and 200 - 4 = 196 from the top.
  entry("Draft").mouse(EventType::mousedown, {.element = {10, 4}});
  EXPECT_EQ(entry("Draft").classes(), "calendar-item held scheduled");
  // A press alone shows no ghost, so a simple click doesn't make one flash up.
  EXPECT_FALSE(page->has(".calendar-ghost"));
  day(21).mouse(EventType::mouseenter);
  day(21).mouse(EventType::mousemove, {.client = {300, 200}});
  EXPECT_EQ(day(21).classes(), "calendar-day drop");
  EXPECT_EQ(page->find(".calendar-ghost.scheduled").text(), "Draft");
  EXPECT_THAT(*page->find(".calendar-ghost").attribute("style"), HasSubstr("left: 290px; top: 196px"));

  // Released between two days.
  grid().mouse(EventType::mouseup);
  EXPECT_FALSE(page->has(".calendar-ghost"));
  // A release between days removes the ghost but the grid still counts as dragging. Leaving the
  // grid ends that, so the later release over the 21st has nothing to drop.
  EXPECT_TRUE(grid().has_class("dragging"));

  grid().mouse(EventType::mouseleave);
  EXPECT_FALSE(page->has(".dragging") || page->has(".drop") || page->has(".held"));
  day(21).mouse(EventType::mouseup);
  EXPECT_EQ(planned("Draft"), "2026-11-20T10:00");
}

// A drop changes the day and keeps the rest: the time of day, and for a published post even its
// seconds and offset. A draft planned for a day without a time gets 09:00.
TEST_F(CalendarTest, ADropMovesEachKindOfEntryWhereItsDateIsKept) {
  schedule("Timed", "2026-11-20T17:45");
  schedule("Untimed", "2026-11-20");
  schedule(Network::linkedin, "Planned", "2026-11-20T14:30");
  const Path blog_post = publish("Out", "2026-11-03T08:15:00+00:00");
  const Path network_post = publish(Network::x, "Posted", "date: 2026-11-03T07:05");
  test::put_items({dated_item("Take", "2026-11-03")});
  show();

  for (const char* title : {"Timed", "Untimed"}) drag(title, 32);
  // 1 November is already past. Only blog drafts are refused there, so a planned network post,
  // published posts and a library item may all go back.
  for (const char* title : {"Planned", "Out", "Posted", "Take"}) drag(title, 1);

  EXPECT_EQ(planned("Timed"), "2026-12-02T17:45");
  EXPECT_EQ(planned("Untimed"), "2026-12-02T09:00");
  EXPECT_EQ(load_network_publish_at(site, Network::linkedin, "en", "Planned.md"), "2026-11-01T14:30");
  EXPECT_THAT(test::read(blog_post), HasSubstr("2026-11-01T08:15:00+00:00"));
  // The quote is optional because the date may be written to the file with or without it.
  EXPECT_THAT(test::read(network_post), testing::ContainsRegex("2026-11-01T07:05\"?\n"));
  EXPECT_EQ(test::stored_item("Take").date, "2026-11-01");
  EXPECT_EQ(day(32).count(".calendar-item"), 2);
  EXPECT_EQ(day(1).count(".calendar-item"), 4);
  // Two entries went to 2 December, but a drop leaves the shown month alone, unlike a move through
  // the form.
  EXPECT_EQ(month(), "November 2026");
  EXPECT_FALSE(page->has(".dragging") || page->has(".drop"));
}

// The move rewrites the file, so the selected copy has to take over both the date and the text, or
// the blog tab would go on with the old post.
TEST_F(CalendarTest, TheSelectedPostFollowsItsNewDate) {
  const Path file = publish("Out", "2026-11-03");
  show();
  entry("Out").click();
  page->find_text("Calendar").click();
  drag("Out", 5);
  EXPECT_EQ(app.selected_post.peek()->date, "2026-11-05");
  EXPECT_EQ(app.selected_post.peek()->content, test::read(file));
}

TEST_F(CalendarTest, ABlogDraftIsNotMovedIntoThePast) {
  schedule("Draft", "2026-11-20T10:00");
  show();
  drag("Draft", 9);
  EXPECT_EQ(error(), kPastRefused);
  edit("Draft");
  EXPECT_EQ(error(), "");

  // An empty time is refused too, as 09:00 today has passed. After a refusal the form stays open
  // with what was typed, so the next pass can correct it.
  for (const char* time : {"", "12:00"}) {
    move_to("2026-11-10", time);
    EXPECT_EQ(error(), kPastRefused);
    EXPECT_EQ(time_input().value(), time);
    EXPECT_EQ(planned("Draft"), "2026-11-20T10:00");
  }
  move_to("2026-11-10", "12:01");
  EXPECT_EQ(planned("Draft"), "2026-11-10T12:01");
  EXPECT_FALSE(page->has(".calendar-edit") || page->has(".calendar-error"));
}

TEST_F(CalendarTest, TheFormOpensOnAnEntrysDayAndTime) {
  schedule(Network::x, "Short", "2026-11-20T10:00");
  publish("Out", "2026-11-03");
  show();
  edit("Short");
  EXPECT_EQ(page->find(".calendar-edit-title").text(), "Move “Short” to");
  EXPECT_EQ(date_input().value() + " " + time_input().value(), "2026-11-20 10:00");

  // A right click opens the form in place of the browser's menu, and it replaces the form that was
  // open for another entry. An entry without a time leaves the time input empty.
  EXPECT_TRUE(entry("Out").prevents_default(EventType::contextmenu));
  entry("Out").mouse(EventType::contextmenu);
  EXPECT_EQ(date_input().value() + " " + time_input().value(), "2026-11-03 ");
  date_input().fill("");
  EXPECT_TRUE(page->find_text("Move").disabled());
  page->find_text("Cancel").click();
  EXPECT_FALSE(page->has(".calendar-edit"));
}

TEST_F(CalendarTest, TheFormMovesAnEntryAndShowsItsNewMonth) {
  test::put_items({dated_item("Take", "2026-11-03T08:00")});
  show();
  // Seconds are cut off, and an empty time removes the old one: a library item may have a date
  // alone, so no 09:00 is filled in here. The second pass finds the entry because the calendar has
  // moved on to January.
  for (auto [typed, stored] : {std::pair{"14:30:15", "2027-01-05T14:30"}, {"", "2027-01-05"}}) {
    edit("Take");
    move_to("2027-01-05", typed);
    EXPECT_EQ(test::stored_item("Take").date, stored);
    EXPECT_EQ(month(), "January 2027");
  }
}

TEST_F(CalendarTest, SaysWhatCouldNotBeMoved) {
  schedule("Draft", "2026-11-20T10:00");
  auto foreign_post = dated_item("Foreign", "2026-11-03");
  foreign_post.kind = library::Kind::blog;
  test::put_items({foreign_post});
  show();
  // Locked only after schedule() has written the plan, so the plan loads but the new time can't be
  // saved.
  const test::ReadOnlyFolder plan_folder(plan_path(site).parent_path());
  drag("Draft", 21);
  EXPECT_THAT(error(), StartsWith("Couldn't reschedule it: "));
  edit("Foreign");
  // A library item of the blog kind keeps its date in the post, so the library refuses to change
  // it and its reason is shown after the calendar's own words.
  move_to("2026-11-21", "");
  EXPECT_EQ(error(), "Couldn't move it: a post's date is in its own file: move it in Inkharbour");
  EXPECT_FALSE(day(21).has(".calendar-item"));
}

TEST_F(CalendarTest, AFormLeftOpenDoesNotMoveWhatIsGone) {
  // The table creates the posts as it is built, so it has to stand before the plan is loaded and
  // the calendar opened.
  const struct {
    std::string title;
    Path file;
    std::string message;
  } cases[] = {
      {"Draft", schedule("Draft", "2026-11-20T10:00"),
       "Couldn't reschedule it: Draft.md isn't a draft any more"},
      {"Short", schedule(Network::x, "Short", "2026-11-20T10:00"), "Couldn't reschedule it: Short.md isn't"},
      {"Out", publish("Out", "2026-11-03"), "Couldn't change its date: "}};
  const Plan plan = load_plan(site);
  show();
  for (const auto& [title, file, message] : cases) {
    edit(title);
    // The file vanishes while its form is open. The 25th is still to come, so the refusal can't be
    // the one for past times.
    std::filesystem::remove(file);
    move_to("2026-11-25", "");
    EXPECT_THAT(error(), StartsWith(message));
  }
  // A failed move must not write the new time for a file that no longer exists; the old entries
  // stay as they were.
  EXPECT_EQ(load_plan(site), plan);
}

TEST_F(CalendarTest, AnotherSiteStartsWithoutTheForm) {
  schedule("Draft", "2026-11-20T10:00");
  const Path other = test::copy_fixture("field_notes");
  launch({.project_path = site, .recent_projects = {other}, .last_tab = "calendar"});
  edit("Draft");
  // The open form belongs to a draft of the first site, so it has to go when the site changes.
  page->find(".site-switcher").fill(other.string());
  EXPECT_FALSE(page->has(".calendar-edit"));
}

}  // namespace
}  // namespace inkharbour
