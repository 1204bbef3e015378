// A file that the program writes must be whole after a power loss: its temporary file reaches the disk
// before the rename, and the folder after it. Seen from the system calls of a real publish-due run.

#include <fmt/format.h>

#include <map>
#include <regex>
#include <set>

#include "base/text.h"
#include "platform/process.h"
#include "src/posts/plan.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;

TEST(DurableWrites, FileAndFolderReachTheDiskAroundEachRename) {
  const Path site = test::make_folder("site", {{"inkharbour.yaml", "preset: inkharbour\n"},
                                               {"content/en/queue/a.md", "---\ntitle: A\n---\n\nText.\n"},
                                               {"content/en/queue/a.social.json", "{}"}});
  must(plan_schedule_draft(site, "en", "a.md", "2020-01-01T09:00"));

  const auto traced = must(platform::run_program(
      {"strace", "-f", "-qq", "-o", "calls", "-e", "trace=openat,fdatasync,fsync,rename,renameat2,close",
       // The leak checker of a sanitized build cannot work under ptrace.
       "env", "ASAN_OPTIONS=detect_leaks=0", test::program_path(), "publish-due", site}));
  ASSERT_EQ(traced.exit_code, 0) << traced.err;

  // strace pads a call's result to a column: a call resumed on a line of its own has its "=" far out.
  const std::regex opened(R"re(openat\(AT_FDCWD, "([^"]+)", [^)]*\) += (\d+))re");
  const std::regex synced(R"re(f(?:data)?sync\((\d+)\) += 0)re");
  const std::regex renamed(R"re(rename(?:at2)?\((?:AT_FDCWD, )?"([^"]+)", (?:AT_FDCWD, )?"([^"]+)")re");
  std::map<std::string, std::string> open_files;  // By descriptor.
  std::set<std::string> flushed;
  std::set<std::string> folders_to_flush;
  int temporaries = 0;
  // Each line is "<thread> <call>". A call that another thread's call interrupts is split into
  // "… <unfinished ...>" and, later, "<thread> <... name resumed>…"; it is joined again before it is read.
  std::map<std::string, std::string> unfinished;  // By thread.
  const std::string calls = test::read("calls");  // Kept: lines() only views it.
  for (const auto& line : base::lines(calls)) {
    const std::string_view whole = line;
    // The thread's number is padded to a width: a short one has more than one space after it.
    const auto space = whole.find(' ');
    const auto call = whole.find_first_not_of(' ', space);
    const std::string thread(whole.substr(0, space));
    std::string text(call == std::string_view::npos ? std::string_view() : whole.substr(call));
    if (constexpr std::string_view cut = " <unfinished ...>"; text.ends_with(cut)) {
      unfinished[thread] = text.substr(0, text.size() - cut.size());
      continue;
    }
    if (text.starts_with("<... ")) {
      const auto resumed = text.find("resumed>");
      ASSERT_NE(resumed, std::string::npos) << line;
      ASSERT_TRUE(unfinished.contains(thread)) << "resumed without its start: " << line;
      text = unfinished[thread] + text.substr(resumed + std::string_view("resumed>").size());
      unfinished.erase(thread);
    }
    std::smatch match;
    if (std::regex_search(text, match, opened)) {
      open_files[match[2]] = match[1];
    } else if (std::regex_search(text, match, synced)) {
      flushed.insert(open_files[match[1]]);
      folders_to_flush.erase(open_files[match[1]]);
    } else if (std::regex_search(text, match, renamed) && std::string(match[1]).ends_with(".tmp")) {
      ++temporaries;
      EXPECT_TRUE(flushed.contains(match[1])) << match[1] << " was renamed before it was flushed";
      folders_to_flush.insert(Path(match[2]).parent_path());
    }
  }
  EXPECT_GE(temporaries, 3);  // The note of the move, the published post, the plan.
  EXPECT_TRUE(folders_to_flush.empty()) << base::join(std::vector(folders_to_flush.begin(), folders_to_flush.end()), " ");
}

}  // namespace
}  // namespace inkharbour
