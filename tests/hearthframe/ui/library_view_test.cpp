/*
 * Runs the library view on a headless page over items stored in a sandbox, and checks both what
 * the page lists and what is stored afterwards. A test calls show() first, since it stores the
 * items and creates the page that the other helpers use. Changes made on the page take effect at
 * once, while items stored from outside appear after the page's clock has moved on. Opening an
 * item ends in the `opened` list, in a handoff for another application or in a started program.
 */
#include "hearthframe/src/ui/library_view.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "hearthframe/src/handoff.h"
#include "platform/files.h"
#include "tests/support/library_items.h"
#include "tests/support/read_only.h"
#include "tests/support/recorded_program.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"

namespace hearthframe {
namespace {

using namespace library;
using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using webui::Element;
using webui::EventType;

// Creates an empty file, or empties the one already there. The same name gives the same path, so a
// repeated call stands for the same file.
Path existing(const std::string& name) {
  test::write(test::sandbox() / name, "");
  return test::sandbox() / name;
}

class LibraryViewTest : public testing::Test {
 protected:
  /// Opens the view on these items, each titled by its id.
  void show(std::vector<Item> items = {}) {
    // Overwrites any title given, so that the helpers below can find a row by its item's id.
    for (Item& item : items) item.title = item.id;
    test::put_items(items);
    // The hook has to run within a render, so it is called inside this function and not before it.
    page.emplace(webui::Function<webui::Node()>([this] {
      return webui::component(LibraryView, {"inkharbour", use_library_items(),
                                            [this](std::string target) { opened.push_back(target); }});
    }));
  }
  // Members are destroyed in reverse order, `opened` before `page`. Ending the page here keeps it
  // from outliving the list that its callback fills.
  void TearDown() override { page.reset(); }

  std::vector<std::string> listed() { return page->texts(".hearth-lib-name"); }
  Element name(std::string_view id) { return page->find_text(id, ".hearth-lib-name"); }
  // Climbs three levels from the name to its row, so it depends on how deeply the view nests the
  // name.
  Element row(std::string_view id) { return name(id).parent().parent().parent(); }
  void click(std::string_view text) { page->find_text(text, "button").click(); }
  void drop(std::vector<Path> paths) { page->find(".hearth-library").drop_files(std::move(paths)); }
  // Gives an empty string when there is no error element, which lets tests compare with "" to say
  // that no error is shown.
  std::string error() { return page->has(".hearth-lib-error") ? page->find(".hearth-lib-error").text() : ""; }

  std::optional<webui::HeadlessHost> page;
  std::vector<std::string> opened;
};

TEST_F(LibraryViewTest, StartsEmptyAndNoticesWhatOtherApplicationsAdd) {
  show();
  EXPECT_EQ(page->find(".hearth-lib-count").text(), "0 of 0");
  EXPECT_THAT(page->texts("div.hearth-lib-empty > p"),
              ElementsAre("Nothing here yet.", StartsWith("Takes from Tindlewave")));

  // Stored behind the view's back, as another application would do it. The view shows the item
  // only once its clock has advanced.
  test::put_items({test::recording("take")});
  page->advance(800ms);
  EXPECT_THAT(listed(), ElementsAre("take"));
  EXPECT_FALSE(page->has(".hearth-lib-empty"));
}

TEST_F(LibraryViewTest, TheFilterTheChipsAndTheSearchNarrowTheListTogether) {
  show({{.id = "take", .status = Status::ready, .tags = {"coast"}, .date = "4"},
        {.id = "video idea", .date = "3"},
        {.id = "post idea", .kind = Kind::blog, .date = "2"},
        {.id = "post", .kind = Kind::blog, .status = Status::published, .date = "1"}});
  const Element filter = page->find(".hearth-lib-bar > select");
  EXPECT_THAT(filter.texts("option"), ElementsAre("Recordings, pictures, ideas", "Everything, posts too",
                                                  "Video", "Audio", "Image", "Blog post", "Social post"));
  // The first filter hides the published post but keeps the one that is still an idea, so 3 of the
  // 4 items are listed.
  EXPECT_THAT(listed(), ElementsAre("take", "video idea", "post idea"));
  EXPECT_EQ(page->find(".hearth-lib-count").text(), "3 of 4");
  filter.fill("Blog");
  EXPECT_THAT(listed(), ElementsAre("post idea", "post"));
  filter.fill("all");

  click("Planned");
  EXPECT_THAT(listed(), ElementsAre("video idea", "post idea"));
  EXPECT_THAT(page->texts(".hearth-lib-chips .hearth-on"), ElementsAre("Planned"));
  // The search ignores case and looks at tags: "COAST" finds "coast" on the take. That item is
  // ready, not planned, so chip and search together leave nothing.
  page->find(".hearth-lib-search").fill("COAST");
  EXPECT_EQ(page->find("p.hearth-lib-empty").text(), "Nothing matches.");
  // A second click on the active chip switches it off and returns to "All", while the search text
  // stays in force.
  click("Planned");
  EXPECT_THAT(listed(), ElementsAre("take"));
  EXPECT_THAT(page->texts(".hearth-lib-chips .hearth-on"), ElementsAre("All"));
}

TEST_F(LibraryViewTest, DroppedMediaIsAddedOnce) {
  show();
  const Element pane = page->find(".hearth-library");
  pane.mouse(EventType::dragover);
  EXPECT_TRUE(pane.has_class("hearth-drop-over"));
  // A text file is not accepted as media. The drop still ends the highlight, even though nothing
  // is added.
  drop({existing("notes.txt")});
  EXPECT_FALSE(pane.has_class("hearth-drop-over"));
  EXPECT_THAT(error(), StartsWith("Nothing added: "));

  // In a mixed drop the media file is added and the other one is passed over without an error,
  // which also clears the earlier message.
  drop({existing("notes.txt"), existing("walk.mp4")});
  EXPECT_THAT(listed(), ElementsAre("walk"));
  EXPECT_EQ(error(), "");
  // This path is already in the library, so dropping it again adds nothing and says so.
  drop({existing("walk.mp4")});
  EXPECT_THAT(error(), StartsWith("Nothing added: "));

  // Created before the folder is locked, so that only storing the new item can fail.
  const Path another = existing("dusk.png");
  const test::ReadOnlyFolder locked(test::library_folder());
  drop({another});
  EXPECT_THAT(error(), StartsWith("Couldn't add them: "));
}

TEST_F(LibraryViewTest, APlanNeedsATitleAndADateAndSurvivesAFailure) {
  test::set_clock("2026-11-02T09:00:00");
  show({test::recording("take")});
  click("Plan…");
  // Closing the form discards what was typed: after the next two clicks the title is empty again.
  // The fields are looked up only then, from the newly opened form.
  page->find(".hearth-lib-plan input[type=text]").fill("Forgotten");
  click("Plan…");
  click("Plan…");
  const Element form = page->find(".hearth-lib-plan");
  const Element title = form.find("input[type=text]"), date = form.find("input[type=date]");
  const Element submit = form.find("button");
  EXPECT_EQ(title.value(), "");
  // The date starts at the day of the clock that was set above.
  EXPECT_EQ(date.value(), "2026-11-02");

  // A title made of blanks counts as missing, and so does an empty date further down; either one
  // disables the button.
  title.fill("  ");
  EXPECT_TRUE(submit.disabled());
  title.fill(" Rock pools ");
  date.fill("");
  EXPECT_TRUE(submit.disabled());
  date.fill("2026-12-01");
  form.find("select").fill("Blog");
  form.find("textarea").fill("Low tide first");
  {
    // The lock ends with this block. The failed attempt leaves the form open with its contents, so
    // the second click succeeds without filling anything in again.
    const test::ReadOnlyFolder locked(test::library_folder());
    submit.click();
    EXPECT_THAT(error(), StartsWith("Couldn't plan it: "));
  }
  submit.click();
  EXPECT_FALSE(form.in_page());
  EXPECT_EQ(error(), "");
  EXPECT_THAT(listed(), ElementsAre("Rock pools", "take"));
  // The new plan is listed first, so front() is the item just stored.
  const Item idea = load_library_items().front();
  EXPECT_EQ(std::tuple(idea.kind, idea.status, idea.date, idea.notes),
            std::tuple(Kind::blog, Status::planned, "2026-12-01", "Low tide first"));
}

TEST_F(LibraryViewTest, ARowListsFourFilesAndCountsTheRestAndTheMissing) {
  Item talk = test::recording("talk");
  // Six files, of which four are listed and two are summed up as "+2 files". The missing ones are
  // counted over all six: b.mp4, which is listed, and e.txt, which is not, make 2.
  talk.date = "2026-11-05T09:00";
  talk.files = {{existing("a.mov"), Role::source}, {"/gone/b.mp4", Role::video},
                {existing("c.png"), Role::image},  {existing("d.srt"), Role::captions},
                {"/gone/e.txt", Role::text},       {existing("f.bin"), Role::other}};
  Item picture{.id = "pic",
               .app = "ambrosel",
               .kind = Kind::image,
               .title = "pic",
               .status = Status::ready,
               .files = {{existing("p.png"), Role::image}}};
  show({talk, {.id = "idea", .app = "library", .notes = "Film at dawn"}, picture});

  EXPECT_THAT(row("talk").texts(".hearth-lib-meta > span"),
              ElementsAre("Ambrosel", "2026-11-05", "Recording: a.mov", "Video: b.mp4", "Picture: c.png",
                          "Captions: d.srt", "+2 files", "2 moved or deleted"));
  EXPECT_THAT(row("talk").texts(".hearth-lib-file.hearth-missing"), ElementsAre("Video: b.mp4"));
  EXPECT_THAT(row("talk").texts(".hearth-lib-actions > button"), ElementsAre("Play", "Show"));
  // An item without a date still has its date element, which is then empty.
  EXPECT_THAT(row("idea").texts(".hearth-lib-meta > span"), ElementsAre("Added by hand", ""));
  EXPECT_EQ(row("idea").find(".hearth-lib-notes").text(), "Film at dawn");
  EXPECT_THAT(row("idea").texts(".hearth-lib-actions > button"), ElementsAre("Remove"));
  EXPECT_THAT(row("pic").texts(".hearth-lib-actions > button"), ElementsAre("Open", "Show"));

  // Deleting a.mov raises the count from 2 to 3. Clicking the chip changes the view, which then
  // shows the new state of the files; the item itself stays listed because it is ready.
  test::must(platform::remove_file(talk.files[0].path));
  click("Ready");
  EXPECT_THAT(row("talk").texts(".hearth-missing"), Contains("3 moved or deleted"));
}

TEST_F(LibraryViewTest, APostIsLabelledByItsNetworkAndItsStatusIsNotSetHere) {
  // Covers the choice of label: "x" is shown as "X", "threads" stays as written, a social post
  // without a network falls back to its kind, and an audio item ignores its network.
  show({{.id = "a", .kind = Kind::social, .network = "x", .date = "4"},
        {.id = "b", .kind = Kind::social, .network = "threads", .date = "3"},
        {.id = "c", .kind = Kind::social, .date = "2"},
        {.id = "d", .kind = Kind::audio, .network = "x", .date = "1"}});
  EXPECT_THAT(page->texts(".hearth-lib-kind"), ElementsAre("X", "threads", "Social post", "Audio"));
  EXPECT_TRUE(row("a").find("select").disabled());
  EXPECT_FALSE(row("d").find("select").disabled());
}

TEST_F(LibraryViewTest, StatusAndTagsAreStoredAndARefusedChangeIsTakenBack) {
  test::set_clock("2026-11-02T09:00:00");
  show({test::recording("take")});
  const Element status = row("take").find("select"), tags = row("take").find("input");
  // The text is split at commas, blanks around each piece are cut and empty pieces dropped, so "
  // a, b,,c , " gives three tags. The field is then rewritten in the tidy form "a, b, c".
  tags.fill(" a, b,,c , ");
  EXPECT_THAT(test::stored_item("take").tags, ElementsAre("a", "b", "c"));
  EXPECT_EQ(tags.value(), "a, b, c");
  {
    // While the folder is locked the change can't be stored, so the select goes back to "ready"
    // and does not show a status that was never saved.
    const test::ReadOnlyFolder locked(test::library_folder());
    status.fill("posted");
    EXPECT_NE(error(), "");
    EXPECT_EQ(status.value(), "ready");
  }
  // A status chosen by hand is stored with `manual` set, and the row shows the day of the clock.
  status.fill("planned");
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(status.has_class("hearth-status-planned"));
  EXPECT_TRUE(test::stored_item("take").manual);
  EXPECT_THAT(row("take").texts(".hearth-lib-meta > span"), Contains("2026-11-02"));
}

TEST_F(LibraryViewTest, ADoubleClickOnRemoveSparesTheRowThatMovesUp) {
  const Path file = existing("walk.mp4");
  show({{.id = "walk", .app = "library", .status = Status::ready, .files = {{file}}, .date = "2"},
        {.id = "idea", .date = "1"}});
  click("Remove");
  // The first click removed "walk", so this finds the button of "idea". Being marked as a repeat,
  // the click must do nothing, or a double click would remove two items.
  page->find_text("Remove").click({.repeated = true});
  EXPECT_THAT(listed(), ElementsAre("idea"));
  EXPECT_THAT(test::stored_ids(), ElementsAre("idea"));
  // Removing an item takes away only its entry; the media file stays on the disk.
  EXPECT_TRUE(platform::is_file(file));
}

TEST_F(LibraryViewTest, ItemsAndLinksOpenInTheApplicationTheyBelongTo) {
  Item take = test::recording("take");
  take.open = "session-7";
  take.links = {{"inkharbour", "X: Walks", "/site/walks.md"}};
  show({take,
        {.id = "own", .app = "inkharbour", .status = Status::ready, .open = "/site/own.md"},
        {.id = "forged", .app = "../escape", .status = Status::ready, .open = "x"}});

  // The target is left as a handoff although the application isn't installed, so the error and the
  // stored "session-7" appear together.
  name("take").click();
  EXPECT_THAT(error(), StartsWith("Ambrosel isn't installed"));
  EXPECT_EQ(handoff_take("ambrosel", "open").value().at("open"), "session-7");
  // The application's name contains path characters, so it is refused.
  name("forged").click();
  EXPECT_THAT(error(), HasSubstr("isn't a plain name"));

  // The view was mounted for "inkharbour", so this item and the link go straight to the callback
  // with their targets. No handoff is left, as the last line checks.
  name("own").click();
  click("→ X: Walks");
  EXPECT_THAT(opened, ElementsAre("/site/own.md", "/site/walks.md"));
  EXPECT_EQ(error(), "");
  EXPECT_EQ(handoff_take("inkharbour", "open"), std::nullopt);
}

TEST_F(LibraryViewTest, OtherItemsOpenTheirMainFileOrSayWhyNot) {
  // Stands in for the system's opener, so that starts are recorded and no real program runs.
  test::RecordedProgram opener("xdg-open");
  const Path clip = existing("clip.mp4");
  show({{.id = "by hand",
         .app = "library",
         .files = {{existing("cover.png"), Role::thumbnail}, {clip, Role::clip}},
         .open = "ignored",
         .url = "https://example.org/clip"},
        {.id = "bare", .status = Status::ready, .url = "file:///etc/passwd"},
        {.id = "idea"},
        test::recording("gone", "/gone/take.mp4")});

  name("bare").click();
  EXPECT_EQ(error(), "It has no file to open.");
  // Unlike the ready item above, a mere idea without a file gives no message when clicked.
  name("idea").click();
  EXPECT_EQ(error(), "");
  for (const char* action : {"Play", "Show"}) {
    row("gone").find_text(action).click();
    EXPECT_EQ(error(), "/gone/take.mp4 isn't there any more.");
  }

  // This address is not a web address, so nothing is started; the next recorded start is the clip.
  row("bare").find_text("Online").click();
  name("by hand").click();
  EXPECT_THAT(opener.next_start(), ElementsAre(clip.native()));
  row("by hand").find_text("Online").click();
  EXPECT_THAT(opener.next_start(), ElementsAre("https://example.org/clip"));
  EXPECT_THAT(opened, IsEmpty());
}

}  // namespace
}  // namespace hearthframe
