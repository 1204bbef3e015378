/*
 * Builds the texts with which a user adds this program to an assistant as an MCP server, and opens
 * Claude Desktop's configuration file. All snippets come from one id and one program path: the
 * shell commands share a quoted form of the path, while the JSON entry takes it unquoted. The
 * label in the snippets and the file that is opened both come from claude_desktop_config_path, so
 * they agree whenever the user has a home.
 */
#include "hearthframe/src/connect.h"

#include <fmt/core.h>

#include "base/json.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/open.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

namespace hearthframe {
namespace {

using platform::Path;
using platform::path_text;

constexpr std::string_view kUsualConfigFile = "~/.config/Claude/claude_desktop_config.json";
constexpr std::string_view kEmptyConfig = "{\n  \"mcpServers\": {}\n}\n";

/// In double quotes, unless it holds something that a shell still acts on there.
std::string quoted_program(const std::string& program) {
  // Double quotes are enough for a space, as in "/opt/My App/app", but a shell would still expand
  // a $ between them.
  if (program.find_first_of("\"$`\\!") != std::string::npos) return platform::shell_quoted(program);
  return '"' + program + '"';
}

std::string claude_desktop_entry(const std::string& app_id, const std::string& program) {
  base::Json entry;
  entry["mcpServers"][app_id] = {{"args", base::Json::array({"mcp"})}, {"command", program}};
  return base::pretty_json(entry);
}

Result<> create_empty_config(const Path& file) {
  const Path folder = file.parent_path();
  TRY(with_context(platform::create_folders(folder), "Couldn't make " + path_text(folder)));
  // The caller's test for the file and this write are separate steps; keep_existing is for a
  // configuration that appears between them.
  return with_context(platform::write_file(file, kEmptyConfig, {.keep_existing = true}),
                      "Couldn't make " + path_text(file));
}

}  // namespace

ConnectSnippets build_connect_snippets(const std::string& app_id, const std::string& program) {
  const std::string quoted = quoted_program(program);
  return {.program = program,
          .claude_desktop_entry = claude_desktop_entry(app_id, program),
          .claude_code_command = fmt::format("claude mcp add {} --scope user -- {} mcp", app_id, quoted),
          .codex_command = fmt::format("codex mcp add {} -- {} mcp", app_id, quoted),
          .config_file_label = path_text(claude_desktop_config_path().value_or(kUsualConfigFile))};
}

ConnectSnippets connect_snippets(const std::string& app_id) {
  // A bare id as the command works only where the program is on the search path.
  return build_connect_snippets(app_id, path_text(started_program().value_or(app_id)));
}

std::optional<Path> claude_desktop_config_path() {
  const auto roaming = platform::roaming_folder();
  if (!roaming) return std::nullopt;
  return *roaming / "Claude" / "claude_desktop_config.json";
}

Result<> open_claude_desktop_config() {
  const auto file = claude_desktop_config_path();
  if (!file) return fail("Couldn't find your home folder.");
  if (!platform::path_exists(*file)) TRY(create_empty_config(*file));
  return open_folder(*file);
}

}  // namespace hearthframe
