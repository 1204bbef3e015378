/*
 * Runs a site's command through the shell and folds whatever happened into one CommandRun whose
 * output is short enough to show a user. The command is trimmed, a leading "node " is swapped for
 * the program found under that name, and a time limit applies. Errors, failures and timeouts each
 * get their own wording in the result.
 */
#include "src/publishing/site_commands.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace inkharbour {
namespace {

std::string command_line(std::string_view command) {
  // The prefix includes the space, so "node build.js" is rewritten, while "nodemon x" or a bare
  // "node" goes to the shell as written.
  auto arguments = base::strip_prefix(command, "node ");
  return arguments ? fmt::format("{} {}", platform::shell_quoted(find_node_program()), *arguments)
                   : std::string(command);
}

/// A long output keeps its start and its end, which is where tools say what went wrong.
std::string shortened(std::string_view text) {
  if (base::char_count(text) <= 600) return std::string(text);
  // Lengths count characters, not bytes. A text of 601 characters becomes 350 + 3 + 200 = 553.
  return fmt::format("{} … {}", base::first_chars(text, 350), base::last_chars(text, 200));
}

std::string message_of(const platform::ProcessOutput& output) {
  std::string text = base::lossy_utf8(output.err);
  // Standard output is used only when standard error is blank; the two are not mixed.
  if (base::is_blank(text)) text = base::lossy_utf8(output.out);
  return shortened(base::trim(text));
}

}  // namespace

std::string time_limit_text(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  // Only whole minutes read as minutes: 120 gives "2 minutes", 90 stays "90 seconds".
  const bool in_minutes = seconds >= 60 && seconds % 60 == 0;
  const auto count = in_minutes ? seconds / 60 : seconds;
  return fmt::format("{} {}{}", count, in_minutes ? "minute" : "second", count == 1 ? "" : "s");
}

std::chrono::milliseconds site_command_time_limit() {
  constexpr std::chrono::minutes kDefault{30};
  const auto text = platform::env_or("INKHARBOUR_COMMAND_TIME_LIMIT", "");
  const auto seconds = base::parse_integer<uint32_t>(base::trim(text));
  // Unset, unparsable and zero all mean the default, so zero does not switch the limit off.
  if (!seconds || *seconds == 0) return kDefault;
  return std::chrono::seconds(*seconds);
}

std::optional<CommandRun> run_site_command(const platform::Path& site, std::string_view command,
                                           std::chrono::milliseconds time_limit) {
  command = base::trim(command);
  if (command.empty()) return std::nullopt;
  auto output = platform::run_shell(command_line(command), site, {.time_limit = time_limit});
  // If run_shell itself fails, its error is the output and neither block below applies.
  CommandRun run{.command = std::string(command),
                 .output = output ? message_of(*output) : output.error().full(),
                 .ok = output && output->succeeded()};
  // The code is often all a script says, and tells a failure from a crash.
  if (output && !run.ok && !output->stopped) {
    run.output = run.output.empty() ? fmt::format("exit code {}", output->exit_code)
                                    : fmt::format("exit code {}: {}", output->exit_code, run.output);
  }
  if (output && output->stopped) {
    run.stopped = true;
    run.output =
        fmt::format("{} didn't finish within {} and was stopped", command, time_limit_text(time_limit));
  }
  return run;
}

std::string find_node_program() { return platform::find_program("node").value_or("node").string(); }

}  // namespace inkharbour
