#pragma once

// Running the commands a site's settings name: its publish command and its deploy command.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace inkharbour {

struct CommandRun {
  std::string command;  ///< As configured, trimmed.
  /// Standard error, else standard output, shortened to a message; after "exit code N: " for a failure.
  std::string output;
  bool ok = false;
  bool stopped = false;  ///< It ran out of time; `output` says so.

  bool operator==(const CommandRun&) const = default;
};

/// How long a site command may run: 30 minutes, or the seconds that INKHARBOUR_COMMAND_TIME_LIMIT gives.
std::chrono::milliseconds site_command_time_limit();

/// "30 minutes", "1 minute", "90 seconds".
std::string time_limit_text(std::chrono::milliseconds duration);

/// Runs the command through the shell in the site folder and waits for it, but no longer than the limit:
/// a command that hangs would hold the site's publishing for good. None when the command is blank.
std::optional<CommandRun> run_site_command(const platform::Path& site, std::string_view command,
                                           std::chrono::milliseconds time_limit = site_command_time_limit());

/// The program that stands for the word "node" at the start of a command.
std::string find_node_program();

}  // namespace inkharbour
