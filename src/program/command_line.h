#pragma once

// What the words after the program's name ask for.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace inkharbour {

enum class Mode { window, mcp, publish_due, help, version, refused };

struct Command {
  Mode mode = Mode::window;
  /// publish-due's folder, or "--all".
  std::optional<std::string> site;
  /// Why the words were refused.
  std::string complaint;
};

/// The words without the program's name. A word that is not an option keeps the meaning it always had:
/// `mcp`, `publish-due [SITE | --all]`, and anything else opens the window.
Command read_command_line(std::span<const std::string_view> words);

std::string usage_text();
std::string version_text();

}  // namespace inkharbour
