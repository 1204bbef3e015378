/*
 * Checks the window behind the header's MCP button and keeps the readme's connect command in step
 * with the one the program builds.
 */
#include "hearthframe/src/connect.h"
#include "tests/screens/fixture.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using McpModalTest = ScreenTest;

TEST_F(McpModalTest, OpensFromTheHeaderAndStartsAfreshEachTime) {
  launch_on(make_site({}));
  page->find_text("MCP", "button").click();
  EXPECT_THAT(page->find(".hearth-connect-window").text(), testing::HasSubstr("Ask Claude to write, edit"));
  page->find(".hearth-connect-snippet button").click();

  page->find(".hearth-dialog-close").click();
  EXPECT_FALSE(page->has(".hearth-connect-window"));
  page->find_text("MCP", "button").click();
  // Closing must drop the state left by the earlier click on this button.
  EXPECT_EQ(page->find(".hearth-connect-snippet button").text(), "Copy");
}

TEST(McpModal, TheReadmeGivesClaudeCodeTheWindowsCommand) {
  const auto command =
      hearthframe::build_connect_snippets("inkharbour", "/path/to/build/inkharbour").claude_code_command;
  // The line breaks demand the command on a line of its own, so a change to the builder needs the
  // same change in the readme.
  EXPECT_THAT(test::read(README_FILE), testing::HasSubstr("\n" + command + "\n"));
}

}  // namespace
}  // namespace inkharbour
