/*
 * Finds the nearest `.env` file, parses it line by line and keeps its variables in one map for the
 * whole process. complete_environment_from_dotenv fills the map and dotenv_value looks names up in
 * it, both under the map's mutex; before the first fill every lookup finds nothing.
 */
#include "platform/dotenv.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "base/text.h"
#include "platform/files.h"

namespace platform {
namespace {

struct Variable {
  std::string name;
  std::string value;
};

struct DotenvValues {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> values;
};

DotenvValues& dotenv_values() {
  static DotenvValues values;
  return values;
}

std::optional<Path> find_dotenv() {
  std::error_code error;
  // A failing current_path ends the loop before the first look. The root is looked at too, and the
  // check below then stops the climb, since the root is its own parent.
  for (Path folder = std::filesystem::current_path(error); !error; folder = folder.parent_path()) {
    if (is_file(folder / ".env")) return folder / ".env";
    if (!folder.has_relative_path()) break;
  }
  return std::nullopt;
}

bool is_blank_or_comment(std::string_view text) {
  text = base::trim_start(text);
  return text.empty() || text.starts_with('#');
}

bool is_variable_name(std::string_view name) {
  return !name.empty() && !base::is_ascii_digit(name.front()) && std::ranges::all_of(name, [](char c) {
    return base::is_ascii_alphanumeric(c) || c == '_' || c == '.';
  });
}

/// A "#" starts a comment only after a blank, so that it may stand in a key or an address.
std::string bare_value(std::string_view text) {
  // The earlier of the two marks ends the value; npos is the largest size, so without a mark the
  // whole text stays. `a#b #c` gives `a#b`.
  return std::string(base::trim(text.substr(0, std::min(text.find(" #"), text.find("\t#")))));
}

// Expects text that starts with its quote. Gives none when the closing quote is missing or is
// followed by more than blanks and a comment.
std::optional<std::string> quoted_value(std::string_view text) {
  constexpr std::string_view kEscapes = "nt\"\\";
  constexpr std::string_view kEscaped = "\n\t\"\\";
  const char quote = text.front();
  std::string value;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == quote)
      return is_blank_or_comment(text.substr(i + 1)) ? std::optional(value) : std::nullopt;
    if (quote == '"' && text[i] == '\\' && i + 1 < text.size() && kEscapes.contains(text[i + 1])) {
      // The two tables match by position. Stepping `i` past the escaped character keeps an escaped
      // quote from closing the value; a backslash before any other character stays as written.
      value += kEscaped[kEscapes.find(text[++i])];
    } else {
      value += text[i];
    }
  }
  return std::nullopt;
}

std::optional<Variable> parse_variable(std::string_view line) {
  const auto halves = base::split_once(line, "=");
  if (!halves) return std::nullopt;
  auto name = base::trim(halves->first);
  name = base::trim_start(base::strip_prefix(name, "export ").value_or(name));
  if (!is_variable_name(name)) return std::nullopt;

  const auto text = base::trim_start(halves->second);
  // A bare value is passed with its leading blanks, so that in `NAME= # note` the blank before "#"
  // still marks a comment and the value is empty.
  auto value =
      text.starts_with('"') || text.starts_with('\'') ? quoted_value(text) : bare_value(halves->second);
  if (!value) return std::nullopt;
  return Variable{std::string(name), *std::move(value)};
}

}  // namespace

void complete_environment_from_dotenv() {
  std::map<std::string, std::string, std::less<>> values;
  const auto file = find_dotenv();
  const auto text = file ? read_bytes(*file).value_or("") : "";
  // A byte order mark left in place would become part of the first line, whose name would then be
  // refused and end the reading.
  for (const auto line : base::lines(base::strip_prefix(text, "\xEF\xBB\xBF").value_or(text))) {
    if (is_blank_or_comment(line)) continue;
    const auto variable = parse_variable(line);
    if (!variable) break;
    values.emplace(variable->name, variable->value);  // The first one counts.
  }
  auto& kept = dotenv_values();
  const std::scoped_lock lock(kept.mutex);
  // The new map replaces the old one whole, so variables of an earlier reading do not linger, and
  // a missing file leaves none.
  kept.values = std::move(values);
}

std::optional<std::string> dotenv_value(const char* name) {
  auto& kept = dotenv_values();
  const std::scoped_lock lock(kept.mutex);
  const auto found = kept.values.find(std::string_view(name));
  return found != kept.values.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace platform
