/*
 * Checks how the program's words are read and answered. Help, the version and refusals are tried
 * on the program itself, run as a process of its own, by its exit code and its two output streams.
 * The choice of a mode is tried directly on read_command_line, without starting anything. A last
 * test asks the system's loader which libraries the program would pull in.
 */
#include "src/program/command_line.h"

#include <fmt/format.h>

#include "src/program/hearth.h"
#include "tests/support/program.h"
#include "tests/support/results.h"

namespace inkharbour {
namespace {

using test::must;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

TEST(CommandLine, HelpAndVersionAnswerAndEndWell) {
  // Only the first row spells out its type, from which the list's element type is deduced. Help is
  // answered after a mode's name too, in place of running that mode.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"}, {"-h"}, {"publish-due", "--help"}, {"mcp", "--help"}}) {
    const auto run = test::run_inkharbour(words);
    EXPECT_EQ(run.exit_code, 0) << words.back();
    EXPECT_EQ(run.out, usage_text()) << words.back();
    EXPECT_THAT(run.err, IsEmpty());
  }
  const auto run = test::run_inkharbour({"--version"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, fmt::format("Inkharbour {}\n", app_version()));
}

TEST(CommandLine, AnUnknownOptionIsRefusedWithTheUsage) {
  // The refused option stands last in each row, since the expected message is built from
  // words.back(). "--al" shows that an option can't be shortened, and "-all" that one dash doesn't
  // do for two.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--verbose"},
                                                {"-x"},
                                                {"publish-due", "--al"},
                                                {"publish-due", "-all"},
                                                {"mcp", "--debug"}}) {
    const auto run = test::run_inkharbour(words);
    EXPECT_EQ(run.exit_code, 2) << words.back();
    // The usage goes to the error stream here and to the output when it was asked for, so a script
    // that reads the output gets nothing from a refused call.
    EXPECT_EQ(run.err, fmt::format("inkharbour: unknown option {}\n{}", words.back(), usage_text()))
        << words.back();
    EXPECT_THAT(run.out, IsEmpty());
  }
}

TEST(CommandLine, PlainWordsKeepTheirMeaning) {
  using enum Mode;
  // A plain word that names no mode opens the window, and words after "mcp" are ignored. "--all"
  // arrives in site as it was typed, for the caller to interpret. A lone "-" isn't an option, and
  // a folder whose name starts with a dash gets through when "../" comes before it.
  const std::pair<std::vector<std::string_view>, Command> cases[] = {
      {{}, {.mode = window}},
      {{"notes"}, {.mode = window}},
      {{"mcp"}, {.mode = mcp}},
      {{"mcp", "extra"}, {.mode = mcp}},
      {{"publish-due"}, {.mode = publish_due}},
      {{"publish-due", "--all"}, {.mode = publish_due, .site = "--all"}},
      {{"publish-due", "site"}, {.mode = publish_due, .site = "site"}},
      {{"publish-due", "-"}, {.mode = publish_due, .site = "-"}},
      {{"publish-due", "../-odd folder"}, {.mode = publish_due, .site = "../-odd folder"}},
  };
  for (const auto& [words, expected] : cases) {
    const Command command = read_command_line(words);
    EXPECT_EQ(command.mode, expected.mode) << testing::PrintToString(words);
    EXPECT_EQ(command.site, expected.site) << testing::PrintToString(words);
  }
}

// The headless modes start quickly and small because they link no window library.
TEST(CommandLine, TheHeadlessProgramLinksNoWindowLibrary) {
  const std::string libraries = must(platform::run_program({"ldd", test::program_path()})).out;
  // Guards the checks below: if ldd had listed nothing, the absence of each window library would
  // prove nothing.
  EXPECT_THAT(libraries, HasSubstr("libc.so"));
  for (const char* window_library : {"libgtk", "libgdk", "libwebkit", "libjavascriptcore"}) {
    EXPECT_THAT(libraries, testing::Not(HasSubstr(window_library)));
  }
}

}  // namespace
}  // namespace inkharbour
