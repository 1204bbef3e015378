/*
 * Opens the file picker over pictures stored in a sandbox library and records what it hands back:
 * each handover adds one list of paths to `picked`, and each request to close adds one to
 * `closed`. The picker only calls these callbacks and stays on the page, so a test can go on using
 * it after a pick or a close. Items stored while it is open show up once the page's clock has
 * advanced.
 */
#include "hearthframe/src/ui/picker.h"

#include <gmock/gmock.h>

#include "hearthframe/src/library/item_files.h"
#include "platform/files.h"
#include "tests/support/recorded_program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace library;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using webui::Element;
using webui::EventType;
using Paths = std::vector<Path>;

Path file(const std::string& name) {
  test::write(test::sandbox() / name, "");
  return test::sandbox() / name;
}

/// Stores a picture for which no reason speaks, unless `item` says otherwise.
Path add(const std::string& title, Item item = {.app = "library", .status = Status::posted}) {
  // Id, title, kind and file are always set here, so an `item` passed in decides only the rest,
  // such as application, status, tags and date. Titles must differ within a test, because they
  // name both the item and its picture.
  item.id = item.title = title;
  item.kind = Kind::image;
  item.files = {{file(title + ".png"), Role::image}};
  test::must(write_item_file(*library_folder(), item));
  return item.files[0].path;
}

class FilePickerTest : public testing::Test {
 protected:
  webui::HeadlessHost open(FilePickerProps request = {}) {
    // The callbacks refer to this fixture, so the returned page must not outlive it; tests keep it
    // as a local variable.
    return webui::HeadlessHost(webui::component(
        FilePicker,
        {std::move(request), [this](Paths paths) { picked.push_back(paths); }, [this] { ++closed; }}));
  }

  /// The headings and the rows' titles, as they follow each other.
  static std::vector<std::string> listed(const Element& page) {
    std::vector<std::string> lines;
    // Walks the list's direct children in page order. A row gives its title, while a heading or a
    // message gives its whole text.
    for (const Element& line : page.find_all(".hearth-pick-list > *")) {
      lines.push_back(line.has_class("hearth-pick-row") ? line.find(".hearth-pick-title").text()
                                                        : line.text());
    }
    return lines;
  }

  static Element row(const Element& page, std::string_view title) {
    // The row is two levels above its title.
    return page.find_text(title, ".hearth-pick-title").parent().parent();
  }

  std::vector<Paths> picked;
  int closed = 0;
};

TEST_F(FilePickerTest, SaysWhyItIsEmptyAndNoticesNewItems) {
  auto page = open({.title = "Images for this post"});
  const Element search = page.find("input.hearth-lib-search[type=search]");
  EXPECT_EQ(page.find(".hearth-pick-head > h2").text(), "Images for this post");
  EXPECT_TRUE(search.focused());
  EXPECT_THAT(page.texts("div.hearth-pick-empty > p"),
              ElementsAre("Nothing in the library fits yet.",
                          "What Tindlewave, Ambrosel and Inkharbour make shows here on its own. Drop a file "
                          "here or choose one from the disk below."));

  add("Harbour");
  page.advance(800ms);
  EXPECT_THAT(listed(page), ElementsAre("Harbour"));
  // Empties the record of page edits, so that what follows counts only the next interval. With no
  // new items, that interval must leave the page untouched.
  page.take_edits();
  page.advance(800ms);
  EXPECT_THAT(page.take_edits(), IsEmpty());

  search.fill(" no  such ");
  EXPECT_THAT(listed(page), ElementsAre("Nothing matches “ no  such ”."));
  // Its blanks are shown as they are, not collapsed.
  EXPECT_EQ(page.find(".hearth-pick-query").text(), " no  such ");
  EXPECT_THAT(page.texts("style"), testing::Contains(testing::HasSubstr(".hearth-pick-query {\n  white-space: pre-wrap;")));
  // Enter picks the first match, and here there is none.
  search.press("Enter");
  EXPECT_THAT(picked, IsEmpty());
}

TEST_F(FilePickerTest, ARowDescribesItsFile) {
  // Two links make "In 2 drafts", and their labels, joined by a line break, form its tooltip. The
  // date is shown without its time.
  const Path path = add("Harbour", {.app = "ambrosel",
                                    .status = Status::ready,
                                    .tags = {"sea"},
                                    .links = {{"inkharbour", "X draft", "a"}, {"inkharbour", "Blog", "b"}},
                                    .date = "2026-11-05T09:00"});
  auto page = open();
  const Element harbour = row(page, "Harbour");

  EXPECT_EQ(harbour.find(".hearth-pick-kind.hearth-pick-image").text(), "▣");
  EXPECT_THAT(harbour.texts(".hearth-pick-meta > span"),
              ElementsAre("Picture · sea", "Ambrosel", "2026-11-05", "In 2 drafts"));
  EXPECT_EQ(harbour.find(".hearth-pick-used").attribute("title"), "X draft\nBlog");
  EXPECT_EQ(harbour.find(".hearth-pick-reason").text(), "Ready");
  EXPECT_EQ(harbour.find(".hearth-dot.hearth-status-ready").attribute("title"), "Ready");

  harbour.mouse(EventType::mouseenter);
  EXPECT_EQ(page.find(".hearth-pick-path").text(), path.string());
  // The path is cleared on leaving the list, not a single row; the foot then shows its general
  // note again.
  page.find(".hearth-pick-list").mouse(EventType::mouseleave);
  EXPECT_EQ(page.find(".hearth-pick-path").text(), "Files stay where each app keeps them.");
}

TEST_F(FilePickerTest, OnlyALongListHasSuggestionsAndHeadings) {
  add("a", {.app = "ambrosel", .status = Status::ready});
  add("b", {.app = "library", .status = Status::queued});
  add("c", {.app = "tindlewave", .status = Status::posted, .date = "3"});
  add("d", {.app = "library", .status = Status::posted, .date = "2"});
  add("e", {.app = "tindlewave", .status = Status::posted, .date = "1"});
  add("f", {.app = "library", .status = Status::posted, .date = "0"});
  auto page = open();
  // Six items form a plain list. The ready and the queued one lead it, although neither has a
  // date.
  EXPECT_THAT(listed(page), ElementsAre("a", "b", "d", "f", "c", "e"));

  // The seventh item brings the headings.
  add("g");
  page.advance(800ms);
  // A search of nothing but blanks counts as no search, so the suggestions stay. Suggested items
  // are not repeated under their application. The other rows fit the order of their dates: c with
  // 3 comes before d with 2, which puts Tindlewave ahead of the items added by hand.
  page.find(".hearth-lib-search").fill("  ");
  EXPECT_THAT(listed(page),
              ElementsAre("Suggested", "a", "b", "Tindlewave", "c", "e", "Added by hand", "d", "f", "g"));

  // Matches through the file names, since no title contains "png". A search drops the "Suggested"
  // group, so a and b move under their applications' headings.
  page.find(".hearth-lib-search").fill("png");
  EXPECT_THAT(listed(page),
              ElementsAre("Ambrosel", "a", "Added by hand", "b", "d", "f", "g", "Tindlewave", "c", "e"));
}

TEST_F(FilePickerTest, AClickOrEnterPicksOneFile) {
  const Path best = add("Best", {.status = Status::ready});
  const Path other = add("Other");
  auto page = open();
  const Element search = page.find(".hearth-lib-search");

  row(page, "Other").click();
  // With no search, Enter takes the first row, which is "Best" because it is ready. After "oth"
  // the first row is "Other".
  search.press("Enter");
  search.type("oth");
  search.press("Enter");
  EXPECT_THAT(picked, ElementsAre(Paths{other}, Paths{best}, Paths{other}));
  EXPECT_EQ(closed, 0);
  // Without `multiple` there is no Add button, as each pick is handed over at once.
  EXPECT_FALSE(page.has(".hearth-chip"));
}

TEST_F(FilePickerTest, SeveralFilesAreHandedOverByTheAddButton) {
  const Paths both{add("a"), add("b")};
  add("c");
  auto page = open({.multiple = true});
  const Element add_button = page.find(".hearth-pick-foot > button.hearth-chip.hearth-on");
  EXPECT_EQ(add_button.text(), "Add");
  EXPECT_TRUE(add_button.disabled());

  row(page, "b").click();
  EXPECT_EQ(add_button.text(), "Add 1 file");
  // The second click on "c" takes it back, which leaves b and a chosen.
  for (const char* title : {"c", "a", "c"}) row(page, title).click();
  // With `multiple`, Enter neither hands anything over nor changes the choice.
  page.find(".hearth-lib-search").press("Enter");
  EXPECT_EQ(page.count(".hearth-pick-row.hearth-on"), 2u);
  EXPECT_THAT(picked, IsEmpty());

  page.find_text("Add 2 files", "button").click();
  // The files don't come in the order of the clicks: b was clicked before a, yet a is first.
  EXPECT_THAT(picked, ElementsAre(both));
}

TEST_F(FilePickerTest, ClosesByItsButtonEscapeAndTheBackdrop) {
  auto page = open();
  // A click inside the window must not count as one on the backdrop, or using the list would close
  // the picker.
  page.find(".hearth-pick-list").click();
  EXPECT_EQ(closed, 0);
  page.find(".hearth-pick-close[title='Close (Esc)']").click();
  page.find(".hearth-lib-search").press("Escape");
  page.find(".hearth-pick-backdrop").click();
  EXPECT_EQ(closed, 3);
}

TEST_F(FilePickerTest, DroppedFilesJoinTheLibraryAndAreAllHandedOver) {
  // One new picture, one file that `extensions` does not allow and one picture already stored. All
  // three are handed over in the order of the drop, but the library ends with two items: the text
  // file is not added and "Known" is not doubled.
  const Paths dropped{file("New.png"), file("notes.txt"), add("Known")};
  auto page = open({.extensions = {"png"}, .multiple = true});
  const Element window = page.find(".hearth-pick-window");

  window.mouse(EventType::dragover);
  EXPECT_EQ(window.classes(), "hearth-pick-window hearth-drop-over");
  window.drop_files(dropped);
  EXPECT_EQ(window.classes(), "hearth-pick-window");

  EXPECT_THAT(picked, ElementsAre(dropped));
  EXPECT_EQ(load_library_items().size(), 2u);
  EXPECT_THAT(listed(page), ElementsAre("New", "Known"));
  EXPECT_FALSE(page.has(".hearth-lib-error"));
}

TEST_F(FilePickerTest, AFileFromTheDiskIsHandedOverEvenWhenItCannotBeKept) {
  // Without these variables no library folder can be found, so the chosen file can't be stored. It
  // is handed over all the same, with a message.
  for (const char* name : {"TOVELUND_LIBRARY", "XDG_CONFIG_HOME", "HOME"}) test::set_env(name, std::nullopt);
  auto page = open({.extensions = {"png", "jpg"}});
  const Element chooser = page.find("label.hearth-pick-disk > input[type=file]");
  EXPECT_EQ(chooser.attribute("accept"), ".png,.jpg");

  // An empty choice, as when the dialog is cancelled, must not hand over an empty list.
  chooser.choose_files({});
  chooser.choose_files({file("a.png")});
  EXPECT_THAT(picked, ElementsAre(Paths{file("a.png")}));
  EXPECT_EQ(page.find(".hearth-lib-error").text(),
            "Chosen, but not kept in the library: no settings folder on this computer");
}

TEST_F(FilePickerTest, ShowsWhereAFileIsWithoutPickingIt) {
  // With this program failing, the picker falls back to xdg-open, which receives the folder and
  // not the file.
  test::fake_program("dbus-send", "exit 1");
  test::RecordedProgram opener("xdg-open");
  const Path gone = add("Gone");
  add("There");
  auto page = open();

  const Element show_gone = row(page, "Gone").find(".hearth-pick-where");
  // Deleted after the row was drawn, so the button itself has to notice that the file is gone.
  test::must(platform::remove_file(gone));
  show_gone.click();
  EXPECT_EQ(page.find(".hearth-lib-error").text(), gone.string() + " isn't there any more.");

  // A success clears the previous error. The click must not reach the row either, as that would
  // pick the file.
  row(page, "There").find(".hearth-pick-where").click();
  EXPECT_THAT(opener.next_start(), ElementsAre(test::sandbox().string()));
  EXPECT_FALSE(page.has(".hearth-lib-error"));
  EXPECT_THAT(picked, IsEmpty());
}

}  // namespace
}  // namespace hearthframe
