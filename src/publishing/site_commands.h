#pragma once

// Running the commands a site's settings name: its publish command and its deploy command.

#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace inkharbour {

struct CommandRun {
  std::string command;  ///< As configured, trimmed.
  std::string output;   ///< Standard error, else standard output, shortened to a message.
  bool ok = false;

  bool operator==(const CommandRun&) const = default;
};

/// Runs the command through the shell in the site folder and waits for it, however long it takes.
/// None when the command is blank.
std::optional<CommandRun> run_site_command(const platform::Path& site, std::string_view command);

/// The program that stands for the word "node" at the start of a command.
std::string find_node_program();

}  // namespace inkharbour
