/*
 * Joins use_theme to the general settings, so that one switch shows the theme and changes it. The
 * tests play the browser by sending JSON to the script that watches the system's colour
 * preference, and read the result from the switch and from the script that sets the body's class.
 */
#include "hearthframe/src/ui/theme.h"

#include <gmock/gmock.h>

#include "hearthframe/src/ui/settings.h"
#include "tests/support/registered_app.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using testing::ElementsAre;

Node ThemedSettings() { return component(SettingsGeneral, {use_theme()}); }

class Theme : public testing::Test {
 protected:
  // The script asks whether the system prefers light, so "true" means light and "false" dark.
  void system_says(std::string_view json) { page.script("prefers-color-scheme: light").send(json); }

  /// The switch's position, once it is certain that the page's body agrees.
  std::string shown() {
    const std::string name = page.find(".hearth-set-seg > .hearth-on").text();
    // Compares the whole script, so the body's class can't drift from the switch unnoticed. A
    // mismatch is reported, but the name is still returned.
    EXPECT_EQ(page.script("classList").source(), name == "Light"
                                                     ? "document.body.classList.toggle('light', true);"
                                                     : "document.body.classList.toggle('light', false);");
    return name;
  }

  HeadlessHost page{component(ThemedSettings)};
};

TEST_F(Theme, FollowsTheSystemUntilTheUserChangesIt) {
  EXPECT_EQ(shown(), "Dark");
  // Dark is already on, so this click is not a choice, and the system is still followed
  // afterwards.
  page.find_text("Dark").click();
  system_says("true");
  EXPECT_EQ(shown(), "Light");
  system_says("false");
  EXPECT_EQ(shown(), "Dark");

  // This one does change the theme. From here on the system's reports are ignored, even after the
  // user returns to Dark.
  page.find_text("Light").click();
  system_says("false");
  EXPECT_EQ(shown(), "Light");
  page.find_text("Dark").click();
  system_says("true");
  EXPECT_EQ(shown(), "Dark");
}

TEST_F(Theme, StaysDarkWhenThePageCannotSay) {
  // A failed query leaves the theme dark, but the switch must still work.
  page.script("matchMedia").fail("no such function");
  EXPECT_EQ(shown(), "Dark");
  page.find_text("Light").click();
  EXPECT_EQ(shown(), "Light");
}

TEST_F(Theme, StopsListeningToAPageThatTalksNonsense) {
  // Valid JSON but not a boolean. It ends the listening, so the proper "true" after it has no
  // effect.
  system_says("1");
  system_says("true");
  EXPECT_EQ(shown(), "Dark");
}

TEST(SettingsGeneral, ShowsTheVersionOfARegisteredApplication) {
  // Builds a new page on each call, because the application is registered between the two calls.
  const auto texts = [] { return HeadlessHost(component(ThemedSettings)).texts(".hearth-set-row > span"); };
  EXPECT_THAT(texts(), ElementsAre("Appearance"));
  const test::RegisteredApp app({.name = "Inkharbour", .version = "0.1.61"});
  EXPECT_THAT(texts(), ElementsAre("Appearance", "Version", "Inkharbour v0.1.61"));
}

}  // namespace
}  // namespace hearthframe
