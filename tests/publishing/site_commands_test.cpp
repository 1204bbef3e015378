/*
 * Runs real shell commands in throwaway folders and compares the whole CommandRun: the command as
 * trimmed, what is reported of its output, and whether it went well or was stopped. Later tests
 * cover the time limit, a folder that doesn't exist and a program found through PATH. The commands
 * rely on POSIX shell features such as $$ and redirection.
 */
#include "src/publishing/site_commands.h"

#include <gmock/gmock.h>

#include "platform/environment.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

std::string repeated(std::string_view text, int count) {
  std::string all;
  while (count-- > 0) all += text;
  return all;
}

TEST(SiteCommand, ABlankCommandRunsNothing) {
  EXPECT_EQ(run_site_command(test::sandbox(), " \t\u00a0"), std::nullopt);
}

TEST(SiteCommand, RunsInTheSiteAndTellsWhatItSaid) {
  const auto site =
      test::make_folder("site", {{"600", repeated("é", 600)}, {"601", repeated("é", 600) + "z"}});
  // After a failure the exit code comes first and the error output is told rather than "out";
  // after a success, blank error output gives way to what was printed. 137 is 128 plus signal 9. A
  // bare cat ends only if its input does, so the command must not wait on an open one. 600
  // characters pass whole, but of 601 the first 350 and the last 200 stay.
  const CommandRun cases[] = {
      {"true", "", true},
      {"echo out; echo ' err ' >&2; exit 3", "exit code 3: err", false},
      {"exit 4", "exit code 4", false},
      {"kill -9 $$", "exit code 137", false},
      {"echo out; echo ' ' >&2", "out", true},
      {"cat", "", true},
      {R"(printf 'a\377b')", "a\uFFFDb", true},
      {"cat 600", repeated("é", 600), true},
      {"cat 601", repeated("é", 350) + " … " + repeated("é", 199) + "z", true},
  };
  for (const CommandRun& expected : cases) {
    EXPECT_EQ(run_site_command(site, "  " + expected.command + "\n"), expected) << expected.command;
  }
}

TEST(SiteCommand, ACommandThatTakesTooLongIsStopped) {
  EXPECT_EQ(run_site_command(test::sandbox(), " sleep 100000 ", std::chrono::seconds(1)),
            (CommandRun{.command = "sleep 100000",
                        .output = "sleep 100000 didn't finish within 1 second and was stopped",
                        .stopped = true}));
}

TEST(SiteCommand, TheTimeLimitIsHalfAnHourUnlessTheEnvironmentSetsIt) {
  using namespace std::chrono_literals;
  const std::pair<std::optional<std::string>, std::chrono::milliseconds> cases[] = {
      {std::nullopt, 30min}, {" 90 ", 90s}, {"0", 30min}, {"-5", 30min}, {"soon", 30min}, {"2.5", 30min},
  };
  for (const auto& [value, limit] : cases) {
    // Zero, a negative number, a word and a fraction count as unset; blanks round a whole number
    // of seconds don't matter.
    test::set_env("INKHARBOUR_COMMAND_TIME_LIMIT", value);
    EXPECT_EQ(site_command_time_limit(), limit) << value.value_or("unset");
  }
  EXPECT_EQ(time_limit_text(30min), "30 minutes");
  EXPECT_EQ(time_limit_text(60s), "1 minute");
  EXPECT_EQ(time_limit_text(90s), "90 seconds");
}

TEST(SiteCommand, ACommandThatCannotStartIsAFailedRun) {
  const auto run = run_site_command(test::sandbox() / "missing", "true").value();
  EXPECT_FALSE(run.ok);
  EXPECT_THAT(run.output, testing::HasSubstr("No such file or directory"));
}

TEST(SiteCommand, NodeIsFoundWhateverItsFolderIsCalled) {
  const auto node = test::fake_program("node", R"(echo "node got $*")");
  const auto folder = test::make_folder("it's $HOME");
  std::filesystem::rename(node, folder / "node");
  // The quote, blank and dollar sign in the folder's name would break a PATH pasted unquoted into
  // shell text.
  test::set_env("PATH", folder.string() + ":" + platform::env_or("PATH", ""));

  EXPECT_EQ(run_site_command(test::sandbox(), "node build.js --all"),
            (CommandRun{"node build.js --all", "node got build.js --all", true}));
}

}  // namespace
}  // namespace inkharbour
