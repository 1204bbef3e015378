#pragma once

// Starting other programs. They read from /dev/null and inherit none of our open files.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/paths.h"

namespace platform {

struct ProcessOutput {
  int exit_code = 0;  ///< 128 plus the signal's number when one ended the program.
  std::string out;    ///< Raw bytes, as is `err`.
  std::string err;
  bool stopped = false;  ///< The time limit ran out, and the program was ended.

  bool succeeded() const { return exit_code == 0 && !stopped; }
};

struct RunLimits {
  /// Past it the program's whole process group is ended: SIGTERM, and SIGKILL a few seconds later. The
  /// program then has a process group of its own, which keystrokes at the terminal do not reach, nor what
  /// is sent to ours. So while it runs, a SIGINT, SIGTERM or SIGHUP that would end this process ends that
  /// group the same way first, and then this process, as the signal would have.
  std::optional<std::chrono::milliseconds> time_limit;
};

/// Runs a program (looked for on PATH) to its end, in `folder` when one is given. Fails only when it
/// cannot be started. What it leaves running in the background is not waited for.
Result<ProcessOutput> run_program(const std::vector<std::string>& arguments, const Path& folder = {},
                                  const RunLimits& limits = {});
/// Runs a command line through /bin/sh.
Result<ProcessOutput> run_shell(const std::string& command, const Path& folder, const RunLimits& limits = {});
/// Variables to set, as name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

/// Starts a program that lives on by itself in a session of its own, its output discarded, with our
/// environment and the variables `added`.
Result<> start_detached(const std::vector<std::string>& arguments, const Path& folder = {},
                        const Environment& added = {});

/// Starts a program that hands something on to the desktop and ends, such as xdg-open, and waits up to
/// `patience` for its verdict. Fails when it cannot be started or ends in failure by then, with the last
/// line of its error output; one still running by then is taken to be at work, and lives on by itself.
Result<> start_and_check(const std::vector<std::string>& arguments, std::chrono::milliseconds patience);

/// The first executable file of that name on PATH.
std::optional<Path> find_program(std::string_view name);
/// The file that this process runs, in full.
std::optional<Path> running_program();
int process_id();

/// Any text as one word of a shell command.
std::string shell_quoted(std::string_view word);

}  // namespace platform
