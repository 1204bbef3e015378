/*
 * Checks the main layout around the tabs: which tabs a site offers, the model badge, the reload
 * and feedback buttons, and the resizable left panel. A panel drag is a mousedown on the resizer,
 * then moves and an end event on the surrounding panels. The tests read the live width from the
 * style attribute and the stored one from the settings file.
 */
#include "tests/screens/fixture.h"
#include "tests/support/recorded_program.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using webui::EventType;

class Layout : public ScreenTest {
 protected:
  std::string panels_style() { return page->find(".panels").attribute("style").value(); }
  // Only x varies, as the panel's width follows the pointer's horizontal position.
  void move_pointer_to(double x) { page->find(".panels").mouse(EventType::mousemove, {.client = {x, 300}}); }

  const Path site = test::copy_fixture("field_notes");
};

TEST_F(Layout, OffersTheTabsOfTheSiteAndKeepsAHiddenOneChosen) {
  const Path social = test::make_folder(
      "social", {{"inkharbour.yaml", "preset: inkharbour\nblog: false\nhidden_networks: [linkedin, X]\n"}});
  // Board isn't offered while the blog is off, so the first tab is shown instead. The stored
  // choice survives and is back once a site with a blog is opened. The hidden network "X" in
  // capitals matches nothing, so that tab stays.
  launch({.project_path = social, .recent_projects = {site}, .last_tab = "board"});
  EXPECT_THAT(page->texts(".hearth-tab"), ElementsAre("X", "Instagram", "TikTok", "Calendar", "Library"));
  EXPECT_EQ(page->find(".hearth-tab.hearth-on").text(), "X");

  page->find(".site-switcher").fill(site.string());
  EXPECT_THAT(page->texts(".hearth-tab"),
              ElementsAre("Blog", "LinkedIn", "X", "Instagram", "TikTok", "Board", "Calendar", "Library"));
  EXPECT_EQ(page->find(".hearth-tab.hearth-on").text(), "Board");
}

TEST_F(Layout, TheBadgeNamesTheRegionAndOpensTheSettings) {
  launch({.project_path = site, .provider = {"usa"}});
  EXPECT_EQ(page->find(".hearth-model").attribute("title"),
            "United States — the model posts are written with — click to change it");

  launch({.project_path = site, .provider = {"mars"}});
  EXPECT_EQ(page->find(".hearth-model").attribute("aria-label"), "zuro");
  page->find(".hearth-model").click();
  EXPECT_TRUE(app.settings_open.peek());
}

TEST_F(Layout, TheReloadButtonReadsThePostsAgain) {
  launch_on(site);
  std::filesystem::remove(site / "content/en/queue/tides.md");
  page->find_text("↻").click();
  EXPECT_THAT(loaded_drafts(), ElementsAre("Lichens of the sea wall"));
}

TEST_F(Layout, ALinkThatNoBrowserTookIsSaidToHaveFailed) {
  // This fake xdg-open complains on stderr and exits with 3. The notice has to carry both the link
  // and that complaint.
  test::RecordedProgram opener("xdg-open", R"(echo "xdg-open: no method available for opening '$1'" >&2; exit 3)");
  launch_on(site);
  page->find_text("Feedback").click();
  EXPECT_THAT(page->find(".list-notice .notice-text").text(),
              testing::MatchesRegex("Couldn't open http.*/en/contact.*: no method available for opening .*"));

  test::RecordedProgram browser("xdg-open");
  page->find_text("Feedback").click();
  EXPECT_THAT(browser.next_start().at(0), testing::HasSubstr("/en/contact"));
}

TEST_F(Layout, TheLeftPanelFollowsADragWithinItsLimits) {
  launch({.project_path = site, .left_panel_width = 250.5});
  // Without a mousedown on the resizer first, moving the pointer changes nothing.
  move_pointer_to(400);
  EXPECT_EQ(panels_style(), "--left-width: 250.5px");

  page->find(".panel-resizer").mouse(EventType::mousedown);
  EXPECT_EQ(page->find(".panels").classes(), "panels resizing");
  // The width is held between 200 and 640 pixels and rounded to whole ones: 3 gives 200px, 900
  // gives 640px and 300.5 gives 301px.
  for (auto [x, width] : {std::pair{3.0, "200px"}, {900.0, "640px"}, {300.5, "301px"}}) {
    move_pointer_to(x);
    EXPECT_EQ(panels_style(), std::string("--left-width: ") + width);
  }
  // Moves during a drag change only the page; the stored width stays at 250.5 until the drag ends.
  EXPECT_EQ(load_app_config().left_panel_width, 250.5);
}

TEST_F(Layout, TheWidthIsSavedWhenADragEndsAndResetByADoubleClick) {
  launch_on(site);
  // Leaving the panels ends a drag just as releasing the button does. Otherwise a button released
  // outside would leave the panel following the pointer.
  for (auto [end, x] : {std::pair{EventType::mouseup, 300.0}, {EventType::mouseleave, 420.0}}) {
    page->find(".panel-resizer").mouse(EventType::mousedown);
    move_pointer_to(x);
    page->find(".panels").mouse(end);
    EXPECT_EQ(page->find(".panels").classes(), "panels");
    EXPECT_EQ(load_app_config().left_panel_width, x);
  }

  page->find(".panel-resizer").double_click();
  EXPECT_EQ(panels_style(), "--left-width: 240px");
  // A mouseup after the double click must not store a width, or the reset to the default would be
  // lost.
  page->find(".panels").mouse(EventType::mouseup);
  EXPECT_EQ(load_app_config().left_panel_width, std::nullopt);
}

}  // namespace
}  // namespace inkharbour
