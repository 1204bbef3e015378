/*
 * Checks the window that explains how to connect an application to Claude or Codex: its wording,
 * the copy buttons, the button that opens the configuration file and the ways to close it. The
 * expected snippets come from connect_snippets, so the window is compared with the same source it
 * should show.
 */
#include "hearthframe/src/ui/connect.h"

#include <gmock/gmock.h>

#include "hearthframe/src/connect.h"
#include "tests/support/recorded_program.h"
#include "tests/support/registered_app.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;
using testing::ElementsAre;
using testing::StartsWith;

TEST(ConnectWindow, SpeaksOfTheRegisteredApplicationInItsOwnWords) {
  const test::RegisteredApp app({.id = "notes", .name = "Notes"});
  // The intro, the extra paragraph and the example are the caller's own, while the note prefix is
  // put in front of the window's own note.
  HeadlessHost page(component(
      ConnectWindow, {.intro = "Hello.", .extra = p("More."), .example = "“Hi”", .note_prefix = "Mind."}));
  const auto snippets = connect_snippets("notes");

  EXPECT_EQ(page.find("h2").text(), "Use Notes from Claude or Codex");
  EXPECT_THAT(page.texts(".hearth-dialog-body > p"),
              ElementsAre("Hello.", "More.", StartsWith("Mind. Claude in the browser (")));
  EXPECT_THAT(page.texts("pre"), ElementsAre(snippets.claude_desktop_entry, snippets.claude_code_command,
                                             snippets.codex_command));
  EXPECT_THAT(page.texts("code"), ElementsAre("mcpServers", "notes", snippets.program + " mcp"));
  EXPECT_THAT(page.texts(".hearth-connect-step p"), testing::Contains("Ask: “Hi”"));
}

TEST(ConnectWindow, EachSnippetSaysWhetherItWasCopied) {
  HeadlessHost page(component(ConnectWindow, {}));
  const auto buttons = page.find_all(".hearth-connect-snippet button");
  // The second button must copy the second snippet, so buttons and snippets have to stay in the
  // same order.
  buttons[1].click();
  EXPECT_EQ(page.clipboard(), page.texts("pre")[1]);
  // From here on copying fails. The third button says so, while the second keeps its earlier
  // success: each has a state of its own.
  page.break_clipboard("busy");
  buttons[2].click();
  EXPECT_THAT(page.texts(".hearth-connect-snippet button"), ElementsAre("Copy", "Copied ✓", "Not copied"));
}

TEST(ConnectWindow, AFailureToOpenTheFileShowsUntilItWorks) {
  test::RecordedProgram opener("xdg-open");
  // Either variable would be enough to find the configuration folder, so both must go.
  for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) test::set_env(name, std::nullopt);
  HeadlessHost page(component(ConnectWindow, {}));
  page.find_text("Open config file").click();
  EXPECT_EQ(page.find("[role=alert]").text(), "Couldn't find your home folder.");

  // The folder is looked up again at each click, so the same window recovers, and a success clears
  // the alert.
  test::set_env("HOME", test::sandbox());
  page.find_text("Open config file").click();
  EXPECT_FALSE(page.has("[role=alert]"));
  EXPECT_THAT(opener.next_start(), ElementsAre(*claude_desktop_config_path()));
}

TEST(ConnectWindow, ClosesFromTheBackdropTheCrossAndEscapeOnly) {
  // Declared before the page, whose handler counts into it by reference. The handler leaves the
  // window in place, so one page can be closed three times.
  int closed = 0;
  HeadlessHost page(component(ConnectWindow, {.on_close = [&] { ++closed; }}));
  // Clicks inside the dialog must not count as clicks on the backdrop.
  page.find("pre").click();
  page.find_text("Copy").click();
  EXPECT_EQ(closed, 0);
  page.find(".hearth-dialog-backdrop").click();
  page.find(".hearth-dialog-close").click();
  // Sends the message that the page's Escape script would send when the key is pressed.
  page.script("'Escape'").send("true");
  EXPECT_EQ(closed, 3);
}

}  // namespace
}  // namespace hearthframe
