#pragma once

// What an AI assistant has to be told in order to start this application's MCP server.

#include <optional>
#include <string>

#include "base/result.h"
#include "platform/paths.h"

namespace hearthframe {

struct ConnectSnippets {
  std::string program;
  std::string claude_desktop_entry;  ///< JSON, for its configuration file.
  std::string claude_code_command;   ///< For a shell, as is the next.
  std::string codex_command;
  std::string config_file_label;  ///< Where Claude Desktop's configuration file is.
};

ConnectSnippets build_connect_snippets(const std::string& app_id, const std::string& program);
/// For the running program; the id stands in for its path when that is unknown.
ConnectSnippets connect_snippets(const std::string& app_id);

/// None when the user has no home.
std::optional<platform::Path> claude_desktop_config_path();
/// Opens the file in its default program, after creating it with no servers if it is missing. An error's
/// full text is ready to be shown.
Result<> open_claude_desktop_config();

}  // namespace hearthframe
