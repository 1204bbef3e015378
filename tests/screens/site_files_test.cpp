// The window on a site whose settings or plan cannot be read: it says so, and whatever would write into
// the site, file a post, schedule one or run the site's commands refuses, naming the file.

#include "src/publishing/site_files.h"

#include <fmt/core.h>

#include <functional>
#include <map>

#include "src/screens/open_site.h"
#include "tests/screens/channels/channel_fixture.h"
#include "tests/screens/fixture.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/fake_server.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using webui::Element;
using webui::EventType;

// The file a test damages. Each action below is tried once with either.
enum class Broken { settings, plan };

std::map<std::string, std::string> contents_of(const Path& folder) {
  // Maps each file's name to its text, so comparing two of these maps shows files added, removed
  // or changed.
  std::map<std::string, std::string> contents;
  for (const auto& file : test::files_in(folder)) contents[file] = test::read(folder / file);
  return contents;
}

/// A site in two languages whose settings name a publish and a deploy command, open in the window; its
/// folders are those that the defaults name too, so that a fault would go unseen but for the files.
class UnreadableSite : public ScreenTest {
 public:
  using ScreenTest::page;
  // The members are ready before this body runs, so `site` exists by now. Planning a draft makes
  // sure there is a plan file for `break_file` to read, and the fixed clock keeps the calendar on
  // November 2026.
  UnreadableSite() {
    test::set_clock("2026-11-10T12:00:30");
    must(plan_schedule_draft(site, "en", "planned.md", "2026-11-20T09:00"));
  }

  // WordPress is set up with the fake server's address, so a copy sent by mistake would be
  // recorded there.
  void open() {
    launch({.project_path = site,
            .crosspost = {
                .wordpress_url = wordpress.url(), .wordpress_user = "me", .wordpress_password = "pw"}});
  }

  Path file_of(Broken which) const {
    return which == Broken::settings ? project_config_path(site) : plan_path(site);
  }
  /// Breaks the file, and notes what the site holds from then on.
  void break_file(Broken which) {
    const Path file = file_of(which);
    // The good text has to be read before it is overwritten, or `mend` would have nothing to put
    // back.
    mended[which] = test::read(file);
    // The settings stay as they were but for an unclosed list at the end, while the plan is
    // replaced altogether. Neither can be parsed.
    test::write(file, which == Broken::settings ? mended[which] + "tags: [unclosed\n" : "{ damaged");
    // Taken after the damage, so the broken file is part of what must not change: a refusal that
    // rewrote it would be noticed.
    held = contents_of(site);
  }
  // The form the actions use. It damages whichever file the running test put in `broken`.
  void break_file() { break_file(broken); }
  // Only for a file that was broken before: `at` throws otherwise.
  void mend(Broken which) { test::write(file_of(which), mended.at(which)); }

  Element row(std::string_view title) { return page->find_text(title, ".post-item-title").parent(); }
  Element card(std::string_view title) { return page->find_text(title, ".board-card-title").parent(); }
  void tab(std::string_view name) { page->find_text(name, ".hearth-tab").click(); }
  void press(std::string_view button) { page->find_text(button, "button").click(); }
  /// The notice of the post list's, below the line about the site's files.
  std::string notice() {
    // Empty when there is no notice, so a missing message fails the test's comparison and not the
    // lookup.
    return page->has(".list-notice .notice-text") ? page->find(".list-notice .notice-text").text() : "";
  }
  std::string status(std::string_view where) {
    const std::string line = std::string(where) + " .status-msg";
    return page->has(line) ? page->find(line).text() : "";
  }
  // `to_day` is a day in November. Cell 0 is 26 October, which puts 1 November in cell 6, so the
  // day plus 5 is the cell: 25 November is cell 30. The pointer has to enter the day before the
  // button is released there.
  void drag_on_calendar(std::string_view title, int to_day) {
    page->find(fmt::format(".calendar-item[title*=': {} ']", title)).mouse(EventType::mousedown);
    // The grid starts on Monday, 26 October.
    const Element day = page->find_all(".calendar-day").at(to_day + 5);
    day.mouse(EventType::mouseenter);
    day.mouse(EventType::mouseup);
  }

  Broken broken = Broken::settings;
  // Must stay above `site`, which is built from it: members are initialised in the order they are
  // declared.
  const ProjectConfig settings{
      .content_paths = ContentPaths{{{"en", {"content/en/queue", "content/en/blog"}},
                                     {"fr", {"content/fr/queue", "content/fr/blog"}}}},
      .publish_command = "touch publish-ran",
      .deploy_command = "touch deploy-ran",
      .deploy_after_publish = true};
  const Path site = make_site({{"content/en/queue/ready.md", yaml_post("title: Ready\ndate: 2026-10-01")},
                               {"content/en/queue/rough.md", yaml_post("title: Rough", "TODO")},
                               {"content/en/queue/planned.md", yaml_post("title: Planned")},
                               {"content/en/blog/out.md", yaml_post("title: Out\ndate: 2026-11-05")},
                               {"content/en/x/queue/launch.md", yaml_post("topic: Launch")}},
                              settings);
  // Kept outside the site, so these files never count in the comparison with `held`.
  const Path media = test::make_folder(
      "media", {{"talk.mp4", ""}, {"talk.txt", "Words of the talk."}, {"pic.png", png_header(4, 4)}});
  std::map<std::string, std::string> held;  ///< What the site held once its file was broken.
  std::map<Broken, std::string> mended;     ///< What the broken files held before.
  test::FakeGateway gateway;
  test::FakeServer wordpress;
};

// One thing a user can do in the window that would write into the site, send something or run a
// command.
struct Action {
  // Becomes part of a GoogleTest case name, so it may hold only letters and digits and must be
  // unique in the table.
  std::string name;
  // May be empty: every text starts with "", so then only the file's name and the reason are
  // checked.
  std::string prefix;  ///< Before the file's name, in what the window shows.
  // Runs with the window already open. It has to call `break_file()` itself, at the moment that
  // matters to it, and return the message the window shows.
  std::function<std::string(UnreadableSite&)> act;
};

// Where the damage falls differs on purpose. Some actions break the file before the first click,
// others once a dialog or an editor is open, which shows that the file is read again at the last
// step and not only when the dialog opens.
const Action kActions[] = {
    {"PublishFromTheList", "Couldn't publish: ",
     [](UnreadableSite& t) {
       t.break_file();
       t.row("Ready").find(".btn-publish").click();
       return t.notice();
     }},
    {"PublishAnyway", "Couldn't publish: ",
     [](UnreadableSite& t) {
       t.row("Rough").find(".btn-publish").click();
       t.break_file();
       t.press("Publish anyway");
       return t.notice();
     }},
    {"DeleteADraft", "Couldn't delete: ",
     [](UnreadableSite& t) {
       t.break_file();
       t.row("Ready").find(".btn-delete").click();
       return t.notice();
     }},
    {"Deploy", "Couldn't deploy: ",
     [](UnreadableSite& t) {
       t.break_file();
       t.page->find(".hearth-deploy").click();
       // The dialog may refuse by disabling its button or only after the click, and the message
       // may appear in the dialog or above the list. Either will do.
       if (const Element now = t.page->find_text("Deploy now"); !now.disabled()) now.click();
       return t.page->has(".deploy-problem") ? t.page->find(".deploy-problem").text() : t.notice();
     }},
    {"DeployFromADialogOpenedBefore", "Couldn't deploy: ",
     [](UnreadableSite& t) {
       t.page->find(".hearth-deploy").click();
       t.break_file();
       t.press("Deploy now");
       return t.notice();
     }},
    {"WriteItYourself", "Save error: ",
     [](UnreadableSite& t) {
       t.break_file();
       t.page->find(".form input").fill("Tides");
       t.press("or write it yourself");
       return t.status(".panel-center");
     }},
    {"GenerateAndQueue", "Save error: ",
     [](UnreadableSite& t) {
       t.break_file();
       t.page->find(".form input").fill("Tides");
       t.page->find(".form textarea").fill("Why they turn");
       // A refusal after the text was generated would be too late: the test also requires that no
       // prompt reached the gateway.
       t.page->find(".btn-generate").click();
       return t.status(".panel-center");
     }},
    {"Translate", "Couldn't translate: ",
     [](UnreadableSite& t) {
       // Opened while the file is still good, so that the editor is there and only the translation
       // meets the fault.
       t.row("Ready").click();
       t.break_file();
       t.press("→ FR");
       return t.status(".editor-footer");
     }},
    {"ScheduleInTheEditor", "Couldn't save the schedule: ",
     [](UnreadableSite& t) {
       t.row("Ready").click();
       t.break_file();
       t.page->find(".schedule-row input").fill("2026-11-28 08:30");
       t.page->find(".schedule-row input").press("Enter");
       return t.status(".editor-footer");
     }},
    {"AddAPicture", "Couldn't add the image: ",
     [](UnreadableSite& t) {
       t.row("Ready").click();
       t.break_file();
       // The picture would be copied into the site, where the comparison of contents would find
       // it.
       t.page->find("#md-editor").drop_files({t.media / "pic.png"});
       return t.status(".editor-footer");
     }},
    {"CrossPost", "Couldn't send to WordPress: ",
     [](UnreadableSite& t) {
       t.row("Out").click();
       t.break_file();
       t.press("WordPress");
       return t.status(".editor-footer");
     }},
    {"AddAnIdea", "Couldn't add the idea: ",
     [](UnreadableSite& t) {
       t.tab("Board");
       t.break_file();
       t.page->find(".board-bar input").fill("Tides");
       t.press("Add idea");
       return t.page->find(".board-notice .notice-text").text();
     }},
    {"MoveACardOnTheBoard", "Couldn't move it: ",
     [](UnreadableSite& t) {
       t.tab("Board");
       t.break_file();
       t.card("Ready").find_text("Review ›").click();
       return t.page->find(".board-notice .notice-text").text();
     }},
    {"RescheduleADraftOnTheCalendar", "Couldn't reschedule it: ",
     [](UnreadableSite& t) {
       t.tab("Calendar");
       t.break_file();
       // Moves the draft from 20 to 25 November, which would change its entry in the plan.
       t.drag_on_calendar("Planned", 25);
       return t.page->find(".calendar-error").text();
     }},
    {"RedateAPostOnTheCalendar", "Couldn't change its date: ",
     [](UnreadableSite& t) {
       t.tab("Calendar");
       t.break_file();
       // Out is published, so its date stands in the post itself: this drag, from 5 to 6 November,
       // would rewrite that file and not the plan.
       t.drag_on_calendar("Out", 6);
       return t.page->find(".calendar-error").text();
     }},
    {"SaveANetworkDraft", "Save error: ",
     [](UnreadableSite& t) {
       t.tab("X");
       t.break_file();
       t.page->find(".social-text").fill("Low tide at noon.");
       t.press("Save draft");
       return t.status(".panel-center");
     }},
    {"MarkANetworkPostAsPosted", "",
     [](UnreadableSite& t) {
       t.tab("X");
       t.press("Mark as posted…");
       // The dialog is already open, so the check has to happen on Save.
       t.break_file();
       t.press("Save");
       return t.status(".mark-posted");
     }},
    {"Repurpose", "",
     [](UnreadableSite& t) {
       t.press("Repurpose");
       t.page->find_text("Recording", ".repurpose-modal label").parent().find_text("Choose…").click();
       // The recording has a transcript of the same name beside it, `talk.txt`.
       t.page->find(".hearth-pick-disk input").choose_files({t.media / "talk.mp4"});
       t.break_file();
       t.page->find(".repurpose-modal .modal-footer button").click();
       return t.page->find(".repurpose-error").text();
     }},
};

// GoogleTest finds these by argument type and uses them in its messages. Without this one it would
// have no readable form for an `Action`.
void PrintTo(const Action& action, std::ostream* out) { *out << action.name; }
void PrintTo(Broken which, std::ostream* out) { *out << (which == Broken::settings ? "settings" : "plan"); }

// The fixture above, run once for each pairing of a file and an action.
class RefusedAction : public UnreadableSite,
                      public testing::WithParamInterface<std::tuple<Broken, Action>> {};

TEST_P(RefusedAction, ChangesNothingAndNamesTheFile) {
  const auto& [which, action] = GetParam();
  // Has to be set before the action runs, because `break_file()` reads it.
  broken = which;
  open();
  const std::string shown = action.act(*this);

  EXPECT_THAT(shown,
              AllOf(StartsWith(action.prefix), HasSubstr(file_of(which).string() + " can't be read: ")));
  // `held` was filled during the action, at the moment of the damage, so any later write to the
  // site makes the two differ.
  EXPECT_EQ(contents_of(site), held);
  // Nothing may have gone out either, to the gateway or to WordPress, before the refusal.
  EXPECT_THAT(gateway.prompts(), IsEmpty());
  EXPECT_THAT(wordpress.requests(), IsEmpty());
}

// Joins both parameters, as in `SettingsDeploy` and `PlanDeploy`, so the names stay unique.
std::string case_name(const testing::TestParamInfo<RefusedAction::ParamType>& info) {
  const auto& [which, action] = info.param;
  return (which == Broken::settings ? "Settings" : "Plan") + action.name;
}

// Two files times 18 actions make 36 cases. A new row in the table adds two more.
INSTANTIATE_TEST_SUITE_P(Window, RefusedAction,
                         testing::Combine(testing::Values(Broken::settings, Broken::plan),
                                          testing::ValuesIn(kActions)),
                         case_name);

TEST_F(UnreadableSite, TheListSaysAtOnceAndUntilTheFileIsMended) {
  const auto site_problem = [&] {
    return page->has(".site-problem") ? page->find(".site-problem").text() : std::string();
  };
  const Path other = test::make_folder("other", {{"inkharbour.yaml", "preset: inkharbour\n"}});
  for (const Broken which : {Broken::settings, Broken::plan}) {
    const std::string name = file_of(which).string();
    // Broken before the window opens, so the message has to be there from the start.
    break_file(which);
    open();
    EXPECT_THAT(site_problem(), AllOf(StartsWith(name + " can't be read: "),
                                      HasSubstr("Until it is mended, this list may miss posts")));

    mend(which);
    // Nobody touches the window here: within two seconds it must notice by itself that the file
    // was mended, and below that it was broken again.
    page->advance(2s);
    EXPECT_EQ(site_problem(), "");
    break_file(which);
    page->advance(2s);
    EXPECT_THAT(site_problem(), StartsWith(name));

    // The message belongs to the first site, whose file is still broken at this point.
    open_site(app, other);
    EXPECT_EQ(site_problem(), "");
    // Puts the file right again, so the next pass starts with only its own file damaged.
    mend(which);
  }
}

TEST_F(UnreadableSite, TheEditorStillSavesTheOpenPostsText) {
  open();
  row("Ready").click();
  // The exception to the refusals above: text already open in the editor can still be saved to its
  // own file, so that the writing isn't lost.
  break_file(Broken::settings);
  page->find("#md-editor").fill("Rewritten.");
  press("Save");
  EXPECT_THAT(test::read(site / "content/en/queue/ready.md"), HasSubstr("Rewritten."));
}

}  // namespace
}  // namespace inkharbour

namespace inkharbour {
namespace {

class UnknownGeneratorWindow : public ScreenTest {};

TEST_F(UnknownGeneratorWindow, SaysSoWhenTheSiteIsOpenedAndWritesNothing) {
  const Path site =
      test::make_folder("site", {{"gatsby-config.js", "module.exports = {}\n"},
                                 {"content/blog/hello-world/index.md", "---\ntitle: Hello\n---\n"}});
  // Taken before the launch, so that anything written while the site is being opened counts too.
  const auto before = contents_of(site);
  launch_on(site);
  // Stops the test here if there is no message, since the next line looks for its text.
  ASSERT_TRUE(page->has(".site-problem"));
  EXPECT_THAT(page->find(".site-problem").text(),
              StartsWith(site.string() +
                         " is a Gatsby site, and Inkharbour doesn't know where Gatsby reads its posts"));
  // Lets the window's timers run, so that a write made a little later, and not only at opening,
  // would be caught.
  page->advance(3s);
  EXPECT_EQ(contents_of(site), before);
}

}  // namespace
}  // namespace inkharbour
