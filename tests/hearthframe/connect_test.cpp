/*
 * Tests the texts that connect an AI client to an app's MCP server, and the opening of Claude
 * Desktop's configuration file. The snippets are checked as text and also by running one through a
 * real shell. The file tests redirect the configuration folder into the sandbox and put a recorder
 * in place of the desktop's opener.
 */
#include "hearthframe/src/connect.h"

#include "hearthframe/src/identity.h"
#include "platform/process.h"
#include "tests/support/read_only.h"
#include "tests/support/recorded_program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using platform::Path;
using testing::ElementsAre;
using testing::StartsWith;

TEST(ConnectSnippets, NameTheApplicationAndItsProgram) {
  // The space in the path calls for quotes in the shell commands, while the JSON entry holds the
  // path as it is.
  const auto snippets = build_connect_snippets("notes", "/opt/My Notes/notes");
  EXPECT_EQ(snippets.claude_code_command,
            R"(claude mcp add notes --scope user -- "/opt/My Notes/notes" mcp)");
  EXPECT_EQ(snippets.codex_command, R"(codex mcp add notes -- "/opt/My Notes/notes" mcp)");
  EXPECT_EQ(snippets.claude_desktop_entry, R"({
  "mcpServers": {
    "notes": {
      "args": [
        "mcp"
      ],
      "command": "/opt/My Notes/notes"
    }
  }
})");
  // No app is registered here, so the program is the running one, which is the test program.
  EXPECT_THAT(connect_snippets("notes").program,
              AllOf(StartsWith("/"), testing::EndsWith("/hearthframe_tests")));
}

TEST(ConnectSnippets, NameTheProgramThatTheUserStarts) {
  // The window runs as a program of its own, which serves no MCP: the snippets name the one that does.
  register_app({.id = "notes", .program = "/opt/notes/notes"});
  const auto snippets = connect_snippets("notes");
  // Unregistered before the checks, so that later tests do not find this app.
  unregister_app();
  EXPECT_EQ(snippets.program, "/opt/notes/notes");
  EXPECT_EQ(snippets.codex_command, R"(codex mcp add notes -- "/opt/notes/notes" mcp)");
}

TEST(ConnectSnippets, AShellHandsOnAnyProgramPathUnchanged) {
  // The arguments are mcp, add, notes, -- and then the path, so the fifth is the path as the shell
  // handed it on.
  test::fake_program("codex", R"(printf %s "$5")");
  for (const char* path :
       {"/it's here/app", "/$HOME/app", "/`id`/it's", "/a\"; echo \"b", "/back\\\\slash", "/wow!x"}) {
    const auto command = build_connect_snippets("notes", path).codex_command;
    EXPECT_EQ(test::must(platform::run_shell(command, test::sandbox())).out, path) << command;
  }
}

TEST(ClaudeDesktopConfig, IsCreatedWhenMissingAndOtherwiseOpenedAsItIs) {
  test::RecordedProgram opener("xdg-open");
  test::set_env("XDG_CONFIG_HOME", test::sandbox() / "new");
  const Path file = test::sandbox() / "new/Claude/claude_desktop_config.json";
  EXPECT_EQ(connect_snippets("notes").config_file_label, file);

  test::must(open_claude_desktop_config());
  EXPECT_EQ(test::read(file), "{\n  \"mcpServers\": {}\n}\n");
  EXPECT_THAT(opener.next_start(), ElementsAre(file));

  // A user's file is neither repaired nor replaced, even when it cannot be parsed.
  test::write(file, "not JSON");
  test::must(open_claude_desktop_config());
  EXPECT_EQ(test::read(file), "not JSON");
  EXPECT_THAT(opener.next_start(), ElementsAre(file));
}

TEST(ClaudeDesktopConfig, ErrorsNameTheStepThatFailed) {
  const auto error = [] { return test::error_of(open_claude_desktop_config()); };
  const Path settings = test::make_folder("settings");
  const Path file = settings / "Claude/claude_desktop_config.json";
  test::set_env("XDG_CONFIG_HOME", settings);
  // This folder holds no programs, so the opener cannot be found once the two steps before it
  // succeed.
  test::set_env("PATH", settings);
  {
    const test::ReadOnlyFolder locked(settings);
    EXPECT_EQ(error(), "Couldn't make " + file.parent_path().string() + ": Permission denied");
  }
  {
    // Now the folder exists but is locked, so the failure moves on from making the folder to
    // making the file.
    const test::ReadOnlyFolder locked(test::make_folder("settings/Claude"));
    EXPECT_EQ(error(), "Couldn't make " + file.string() + ": Permission denied");
  }
  EXPECT_THAT(error(), StartsWith("Couldn't open " + file.string() + ": "));

  // Both have to go, because HOME is the fallback for a missing XDG_CONFIG_HOME.
  for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) test::set_env(name, std::nullopt);
  EXPECT_EQ(error(), "Couldn't find your home folder.");
}

}  // namespace
}  // namespace hearthframe
