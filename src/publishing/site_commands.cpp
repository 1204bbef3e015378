#include "src/publishing/site_commands.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/process.h"

namespace inkharbour {
namespace {

std::string command_line(std::string_view command) {
  auto arguments = base::strip_prefix(command, "node ");
  return arguments ? fmt::format("{} {}", platform::shell_quoted(find_node_program()), *arguments)
                   : std::string(command);
}

/// A long output keeps its start and its end, which is where tools say what went wrong.
std::string shortened(std::string_view text) {
  if (base::char_count(text) <= 600) return std::string(text);
  return fmt::format("{} … {}", base::first_chars(text, 350), base::last_chars(text, 200));
}

std::string message_of(const platform::ProcessOutput& output) {
  std::string text = base::lossy_utf8(output.err);
  if (base::is_blank(text)) text = base::lossy_utf8(output.out);
  return shortened(base::trim(text));
}

}  // namespace

std::optional<CommandRun> run_site_command(const platform::Path& site, std::string_view command) {
  command = base::trim(command);
  if (command.empty()) return std::nullopt;
  auto output = platform::run_shell(command_line(command), site);
  return CommandRun{.command = std::string(command),
                    .output = output ? message_of(*output) : output.error().full(),
                    .ok = output && output->succeeded()};
}

std::string find_node_program() { return platform::find_program("node").value_or("node").string(); }

}  // namespace inkharbour
