#include "platform/process.h"

#include <thread>

#include "base/text.h"
#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

using test::must;

TEST(Process, RunsInTheFolderWithNothingToRead) {
  const Path folder = test::make_folder("a site");
  const auto output = must(run_shell("pwd; cat; echo oops >&2; exit 3", folder));
  EXPECT_EQ(output.out, folder.string() + "\n");
  EXPECT_EQ(output.err, "oops\n");
  EXPECT_EQ(output.exit_code, 3);
  EXPECT_EQ(must(run_shell("kill -9 $$", folder)).exit_code, 137);
}

TEST(Process, DrainsBothPipesTogether) {
  const auto output = must(run_shell("head -c 500000 /dev/zero >&2; head -c 400000 /dev/zero", "."));
  EXPECT_EQ(output.err.size(), 500000);
  EXPECT_EQ(output.out.size(), 400000);
}

TEST(Process, WhatACommandLeavesInTheBackgroundIsNeitherAwaitedNorCutOff) {
  const Path folder = test::make_folder("site");
  // Reading the named pipe waits until it is written to.
  const auto output = must(run_shell(
      "mkfifo go done; (timeout 60 cat go; /bin/echo later; timeout 60 sh -c \"echo $? >done\") & echo started",
      folder));
  ASSERT_EQ(output.out, "started\n");
  EXPECT_EQ(must(run_shell(": >go; timeout 60 cat done", folder)).out, "0\n");
}

/// Whether the process is gone, or a zombie that nobody has reaped yet.
bool has_ended(const std::string& pid) {
  const auto stat = read_text("/proc/" + pid + "/stat");
  if (!stat) return true;
  const size_t state = stat->rfind(')') + 2;
  return state < stat->size() && (stat->at(state) == 'Z' || stat->at(state) == 'X');
}

TEST(Process, ATimeLimitEndsTheWholeProcessGroup) {
  using namespace std::chrono_literals;
  const Path folder = test::make_folder("site");
  // The second one closes its output, so that only the time limit can end the wait for it.
  for (const char* command : {"sleep 100000 & echo $! >pid; echo begun; sleep 100000",
                              "sleep 100000 & echo $! >pid; exec >/dev/null 2>&1; sleep 100000"}) {
    const auto output = must(run_shell(command, folder, {.time_limit = 100ms}));
    EXPECT_TRUE(output.stopped) << command;
    EXPECT_FALSE(output.succeeded());
    const auto pid = std::string(base::trim(test::read(folder / "pid")));
    // SIGKILL is on its way, but may take a moment to arrive.
    for (int tries = 0; tries < 100 && !has_ended(pid); ++tries) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(has_ended(pid)) << command;
  }
  const auto in_time = must(run_shell("echo soon", folder, {.time_limit = 60s}));
  EXPECT_EQ(in_time.out, "soon\n");
  EXPECT_TRUE(in_time.succeeded());
}

TEST(Process, ArgumentsMeetNoShell) {
  EXPECT_EQ(must(run_program({"printf", "%s", "$HOME; `id`"})).out, "$HOME; `id`");
  EXPECT_TRUE(run_program({"no-such-program"}).error().not_found());
  EXPECT_FALSE(start_detached({"no-such-program"}));
  EXPECT_FALSE(run_shell("true", "no-such-folder"));
}

TEST(Process, AnOpenersVerdictIsItsExitWithinThePatience) {
  using namespace std::chrono_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"exit 0", ""},
      {"echo 'sh: no method available for opening x' >&2; echo ' ' >&2; exit 3",
       "no method available for opening x"},
      {"echo first >&2; echo last >&2; exit 4", "last"},
      {"exit 5", "sh ended with code 5"},
      // As a browser started in the foreground: it is at work.
      {"sleep 2", ""},
  };
  for (const auto& [script, error] : cases) {
    const auto verdict = start_and_check({"sh", "-c", script}, 200ms);
    EXPECT_EQ(verdict ? "" : verdict.error().full(), error) << script;
  }
  EXPECT_FALSE(start_and_check({"no-such-program"}, 200ms));

  // What it leaves behind may go on writing to the error output.
  const Path status = test::sandbox() / "status";
  must(start_and_check({"sh", "-c", "(sleep 0.5; echo more >&2; echo $? >'" + status.string() + "') &"}, 200ms));
  for (int tries = 0; tries < 100 && !path_exists(status); ++tries) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(test::read(status), "0\n");
}

}  // namespace
}  // namespace platform
