/*
 * Turns the words after the program's name into a Command, and holds the help and version texts.
 * The first word picks the mode; for mcp and publish-due the second is looked at too, and later
 * words are ignored. Nothing is printed or run here: a refused option comes back as a mode with
 * its complaint for the caller to show.
 */
#include "src/program/command_line.h"

#include <fmt/format.h>

#include "src/program/hearth.h"

namespace inkharbour {
namespace {

bool is_help(std::string_view word) { return word == "--help" || word == "-h"; }
// A lone "-" is no option: as the first word it opens the window, and after publish-due it is
// taken as the site.
bool is_option(std::string_view word) { return word.size() > 1 && word.starts_with('-'); }

Command refused(std::string_view word) {
  return {.mode = Mode::refused, .complaint = fmt::format("unknown option {}", word)};
}

}  // namespace

Command read_command_line(std::span<const std::string_view> words) {
  if (words.empty()) return {};
  const std::string_view first = words[0];
  const std::optional<std::string_view> second = words.size() > 1 ? std::optional(words[1]) : std::nullopt;
  if (first == "mcp") {
    if (second && is_help(*second)) return {.mode = Mode::help};
    if (second && is_option(*second)) return refused(*second);
    return {.mode = Mode::mcp};
  }
  if (first == "publish-due") {
    if (!second) return {.mode = Mode::publish_due};
    if (is_help(*second)) return {.mode = Mode::help};
    // --all is let through and travels in `site` as typed, so whoever runs the command must tell
    // it from a folder.
    if (is_option(*second) && *second != "--all") return refused(*second);
    return {.mode = Mode::publish_due, .site = std::string(*second)};
  }
  if (is_help(first)) return {.mode = Mode::help};
  // Help and version are matched before the option test, which would refuse them as well.
  if (first == "--version") return {.mode = Mode::version};
  if (is_option(first)) return refused(first);
  return {};
}

std::string usage_text() {
  return "Usage: inkharbour                  open the window\n"
         "       inkharbour mcp              serve an AI assistant over the Model Context Protocol\n"
         "                                   on standard input and output\n"
         "       inkharbour publish-due [SITE | --all]\n"
         "                                   publish the due drafts of the site folder SITE, of every\n"
         "                                   known site, or of the site last open in the window;\n"
         "                                   exit code 0 when nothing failed, 1 when a draft or a\n"
         "                                   site command failed, 2 when there is no site\n"
         "       inkharbour --help | --version\n";
}

std::string version_text() { return fmt::format("{} {}\n", kAppName, app_version()); }

}  // namespace inkharbour
