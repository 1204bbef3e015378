/*
 * Renders the header, the toolbar and the model badge each on its own page, then checks their
 * elements by CSS selector and their callbacks by counting clicks. The header also depends on
 * state outside its props: an environment variable gives the site for the feedback link, and a
 * registered application adds its name and version.
 */
#include "hearthframe/src/ui/header.h"

#include <gmock/gmock.h>

#include "tests/support/registered_app.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using testing::ElementsAre;

TEST(Header, ByItselfHasTheSettingsButtonAndTheFeedbackLink) {
  // Has to be set before the link is used, because the expected address is this value followed by
  // "/en/contact?service=tools".
  test::set_env("TOVELUND_SITE_URL", "https://maker.example");
  int opened = 0;
  HeadlessHost page(component(Header, {.on_settings = [&] { ++opened; }}));

  // The settings button has an icon and no text, hence the empty first entry.
  EXPECT_THAT(page.texts("header.hearth-header > .hearth-right > .hearth-btn"), ElementsAre("", "Feedback"));
  page.find("button.hearth-icon[title=Settings][aria-label=Settings]").click();
  EXPECT_EQ(opened, 1);
  page.find_text("Feedback").click();
  EXPECT_THAT(page.opened_urls(), ElementsAre("https://maker.example/en/contact?service=tools"));
}

TEST(Header, TakesTheApplicationsNameAndElements) {
  // The registration lasts as long as this object, so it is declared before the page that relies
  // on it.
  const test::RegisteredApp app({.name = "Sample Writer", .version = "1.2"});
  int connected = 0;
  // Giving on_connect is what brings in the "MCP" button; the header of the previous test has
  // none.
  HeadlessHost page(component(
      Header,
      {.settings_element = b("first"), .end_element = b("last"), .on_connect = [&] { ++connected; }}));

  EXPECT_THAT(page.texts(".hearth-right > *"), ElementsAre("first", "MCP", "Feedback", "last"));
  const Element connect = page.find_text("MCP");
  EXPECT_EQ(connect.attribute("title"), "Use Sample Writer from Claude Desktop or Claude Code");
  connect.click();
  EXPECT_EQ(connected, 1);

  const Element feedback = page.find("a[target=_blank]");
  EXPECT_EQ(feedback.attribute("title"),
            "Ideas, bugs, questions: send them to the person who makes Sample Writer");
  // The name is percent-encoded for the query, so the blank in "Sample Writer" becomes %20.
  EXPECT_THAT(*feedback.attribute("href"), testing::EndsWith("?service=tools&app=Sample%20Writer&v=1.2"));
}

TEST(Toolbar, FollowsItsContent) {
  const Signal<std::string> active("Blog");
  HeadlessHost page([=] {
    return component(Toolbar, {each(std::array{"Blog", "Board"}, [&](const char* name) {
                       return button(cls("hearth-tab", active.read() == name ? "hearth-on" : ""), name);
                     })});
  });
  // The tabs read the signal while rendering, so setting it moves "hearth-on" from one tab to the
  // other.
  active.set("Board");
  EXPECT_THAT(page.texts(".hearth-toolbar > .hearth-tab.hearth-on"), ElementsAre("Board"));
}

TEST(ModelBadge, ShowsTheRegionsFlagOrAGreyOne) {
  int clicks = 0;
  const Signal<ModelBadgeProps> props({"Model", "Europe", [&] { ++clicks; }, "europe"});
  HeadlessHost page([=] { return component(ModelBadge, props.read()); });

  const Element badge = page.find("button[aria-label=Model]");
  EXPECT_EQ(badge.classes(), "hearth-btn hearth-icon hearth-model");
  EXPECT_EQ(badge.attribute("title"), "Model — Europe");
  EXPECT_EQ(badge.find("svg.hearth-flag > rect").attribute("fill"), "#003399");
  badge.click();
  EXPECT_EQ(clicks, 1);

  // These props replace the old ones as a whole: with no region the flag turns grey, and with no
  // second text the title ends after the dash and its blank.
  props.set({.label = "Model"});
  EXPECT_EQ(badge.attribute("title"), "Model — ");
  EXPECT_EQ(badge.find("svg.hearth-flag > rect").attribute("fill"), "#888");
}

}  // namespace
}  // namespace hearthframe
