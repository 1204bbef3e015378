/*
 * Adds Inkharbour's own files to what Jekyll or Eleventy leaves out of the built site, and returns
 * a sentence saying what was added or why it wasn't. The preset picks the generator; its path
 * reads that generator's settings, stops without a note when an entry already covers the files,
 * and otherwise edits the text and writes it back. The YAML is edited line by line, so that
 * comments and layout survive, and is written only once the changed text parses to exactly the
 * expected data. No state is held between calls: the files on disk are read afresh.
 */
#include "src/site/build_rules.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include <algorithm>
#include <regex>

#include "base/json.h"
#include "base/text.h"
#include "base/yaml.h"
#include "platform/files.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using platform::path_text;

std::optional<base::Json> read_yaml(std::string_view text) {
  auto node = base::parse_yaml(text);
  if (!node) return std::nullopt;
  auto json = base::yaml_to_json(*std::move(node));
  if (!json) return std::nullopt;
  // A file of nothing but comments parses to null and counts as settings without keys. A list or a
  // bare text at the top is refused below, since no exclude key can be added to it.
  if (json->is_null()) return base::Json::object();
  if (!json->is_object()) return std::nullopt;
  return *std::move(json);
}

/// What Jekyll leaves out of a site that names nothing to exclude, besides files whose names begin with a
/// dot or an underscore.
constexpr std::string_view kJekyllDefaultExcludes[] = {"Gemfile",      "Gemfile.lock",   "gemfiles",
                                                       "node_modules", "vendor/bundle/", "vendor/cache/",
                                                       "vendor/gems/", "vendor/ruby/"};

/// Jekyll's exclude entries are names or patterns below the site, with or without a leading slash.
bool excludes(const base::Json& exclude, const std::string& name) {
  if (!exclude.is_array()) return false;
  return std::ranges::any_of(exclude, [&](const base::Json& entry) {
    if (!entry.is_string()) return false;
    const std::string pattern(base::strip_prefix(entry.get_ref<const std::string&>(), "/")
                                  .value_or(entry.get_ref<const std::string&>()));
    // With no flags, fnmatch lets * match a slash or a leading dot too, so an entry such as *.yaml
    // covers inkharbour.yaml.
    return pattern == name || ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
  });
}

// The key must start in the line's first column, so a nested, indented exclude is passed over.
// What follows it must be a colon, so exclude_from: isn't taken for exclude.
bool is_top_level_key(std::string_view line, std::string_view key) {
  const auto rest = base::strip_prefix(line, key);
  return rest && base::trim_start(*rest).starts_with(':');
}

/// The text with `name` added to its top-level exclude list, written as the list is: a block of items,
/// a flow list on the key's line, or a new key at the end.
std::optional<std::string> with_exclude_entry(std::string_view text, const std::string& name) {
  std::vector<std::string_view> lines;
  for (const auto line : base::lines(text)) lines.push_back(line);
  const auto key = std::ranges::find_if(lines, [](auto line) { return is_top_level_key(line, "exclude"); });
  // In the file's own line endings, so that only the lines added differ.
  const bool crlf = text.contains("\r\n");
  // Puts the lines together again with `inserted` in front of line `cut`, or at the end when `cut`
  // is past the last line. The last line gets a line feed even where the file had none.
  const auto join = [&](size_t cut, std::string_view inserted) {
    std::string result;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == cut) result += inserted;
      result.append(lines[i]).push_back('\n');
    }
    if (cut >= lines.size()) result += inserted;
    return crlf ? base::replace_all(result, "\n", "\r\n") : result;
  };
  if (key == lines.end()) {
    std::string added = fmt::format(
        "# Inkharbour's settings stay out of the built site. Jekyll 3 (as on GitHub Pages) takes a list of\n"
        "# the site's own in place of its defaults, so they are listed too.\nexclude:\n  - {}\n",
        name);
    for (const auto entry : kJekyllDefaultExcludes) added += fmt::format("  - {}\n", entry);
    if (!lines.empty() && !base::is_blank(lines.back())) added.insert(0, "\n");
    return join(lines.size(), added);
  }
  const size_t at = key - lines.begin();
  std::string_view value = base::trim(key->substr(key->find(':') + 1));
  if (value.starts_with('[')) {
    // The list must close on the key's own line; one that goes on over more lines is given up. A ]
    // in a comment after the list would be picked instead, which the caller notices when it reads
    // the result back.
    const size_t close = key->rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    // An empty list takes no comma: [] becomes [inkharbour.yaml], while [a, b] becomes [a, b,
    // inkharbour.yaml].
    const bool empty = base::is_blank(key->substr(key->find('[') + 1, close - key->find('[') - 1));
    std::string changed =
        std::string(key->substr(0, close)) + (empty ? "" : ", ") + name + std::string(key->substr(close));
    // The line is now a view into `changed`, so join has to run before this block ends.
    lines[at] = changed;
    return join(lines.size(), "");
  }
  // A value on the key's line that is neither a list nor a comment, such as a single name or an
  // anchor, can't be extended by adding a line.
  if (!value.empty() && !value.starts_with('#')) return std::nullopt;
  // A block list: its items are indented, or begin with "- " at the key's own column.
  size_t last = at;
  std::string indent = "  ";
  for (size_t i = at + 1; i < lines.size(); ++i) {
    const auto line = lines[i];
    const auto trimmed = base::trim_start(line);
    // Blank lines and comments don't move `last`, so the new item lands right below the last item
    // and not below a comment that belongs to the next key.
    if (trimmed.empty() || trimmed.starts_with('#')) continue;
    // For exclude: followed by two items, an empty line and title:, the loop breaks at title: with
    // `last` at the second item, and the new item goes in above the empty line.
    if (!trimmed.starts_with("- ") && !(line.starts_with(' ') || line.starts_with('\t'))) break;
    if (trimmed.starts_with("- ") && last == at)
      indent = std::string(line.substr(0, line.size() - trimmed.size()));
    last = i;
  }
  return join(last + 1, fmt::format("{}- {}\n", indent, name));
}

std::optional<std::string> keep_out_of_jekyll(const Path& site) {
  Path settings = site / "_config.yml";
  if (!platform::is_file(settings) && platform::is_file(site / "_config.yaml"))
    settings = site / "_config.yaml";
  const std::string name = platform::file_name_of(project_config_path(site));
  const std::string couldnt = fmt::format(
      "Jekyll would publish {} with the site: add it to exclude in {} yourself", name, path_text(settings));
  const auto text = platform::read_text_if_exists(settings);
  if (!text) return fmt::format("{} ({} can't be read).", couldnt, path_text(settings));
  // A missing settings file counts as an empty text, so it takes the path of a site without a
  // list.
  const std::string before_text = text->value_or("");
  const auto before = read_yaml(before_text);
  if (!before) return fmt::format("{} (it can't be read as YAML).", couldnt);
  if (excludes(base::member(*before, "exclude"), name)) return std::nullopt;

  const std::string unchangeable =
      fmt::format("{} (its exclude is written in a way Inkharbour doesn't change).", couldnt);
  const bool had_list = before->contains("exclude");
  // A key with no value reads as null, not as an array, and is refused here as well.
  if (had_list && !(*before)["exclude"].is_array()) return unchangeable;

  const auto changed = with_exclude_entry(before_text, name);
  const auto after = changed ? read_yaml(*changed) : std::nullopt;
  // Every other key as it was, and the list as it was with the one entry more (and Jekyll's defaults,
  // where the site had no list).
  auto expected = *before;
  base::Json list = had_list ? (*before)["exclude"] : base::Json::array();
  // The order must match what with_exclude_entry writes: the new name after the existing items, or
  // before the defaults where there was no list. Arrays compare item by item, so another order
  // would make each such edit look wrong.
  list.push_back(name);
  if (!had_list) {
    for (const auto entry : kJekyllDefaultExcludes) list.push_back(std::string(entry));
  }
  expected["exclude"] = std::move(list);
  // This check lets the line edit stay simple. A flow list that starts on the line below the key,
  // for example, would get a block item after it; the result doesn't read back as expected, and
  // the file is left untouched.
  if (!after || *after != expected) return unchangeable;
  if (const auto written = platform::write_file(settings, *changed); !written) {
    return fmt::format("{} ({}).", couldnt, written.error().full());
  }
  return fmt::format("Added {} to exclude in {}, so that Jekyll does not publish Inkharbour's settings.",
                     name, path_text(settings));
}

/// Eleventy's input folder as its settings file names it; "." where it names none.
std::string eleventy_input(const Path& site) {
  for (const char* name : {"eleventy.config.js", "eleventy.config.mjs", "eleventy.config.cjs",
                           "eleventy.config.ts", ".eleventy.js", ".eleventy.cjs"}) {
    const auto text = platform::read_text(site / name);
    if (!text) continue;
    // Finds the first quoted literal after input:, so dir: { input: "src" } gives src. An input
    // held in a variable isn't seen; the search then goes on to the next file name and may end at
    // ".".
    static const std::regex input(R"(\binput\s*:\s*["'`]([^"'`]*)["'`])");
    std::smatch found;
    if (std::regex_search(*text, found, input)) return found[1].str();
  }
  return ".";
}

bool ignores_own_folder(std::string_view ignore_file) {
  for (const auto line : base::lines(ignore_file)) {
    const auto entry = base::trim_end(base::trim(line), "/*");
    if (entry == ".inkharbour" || entry == "./.inkharbour") return true;
  }
  return false;
}

std::optional<std::string> keep_out_of_eleventy(const Path& site) {
  // "./src/" becomes src, and "./" becomes empty, which counts as the site's own folder below. The
  // copy into a string matters: the views point into temporaries that end with this statement.
  const std::string input(
      base::trim_end(base::strip_prefix(eleventy_input(site), "./").value_or(eleventy_input(site)), "/"));
  if (!input.empty() && input != ".") return std::nullopt;  // .inkharbour/ lies outside it.
  const Path ignore = site / ".eleventyignore";
  const auto text = platform::read_text_if_exists(ignore);
  if (!text)
    return fmt::format("Eleventy would build .inkharbour/ into the site: add it to {} yourself ({}).",
                       path_text(ignore), text.error().full());
  std::string content = text->value_or("");
  if (ignores_own_folder(content)) return std::nullopt;
  // Without this line break the entry would run into the last one: drafts would turn into
  // drafts.inkharbour/.
  if (!content.empty() && !content.ends_with('\n')) content += '\n';
  content += ".inkharbour/\n";
  if (const auto written = platform::write_file(ignore, content); !written) {
    return fmt::format("Eleventy would build .inkharbour/ into the site: add it to {} yourself ({}).",
                       path_text(ignore), written.error().full());
  }
  return fmt::format(
      "Added .inkharbour/ to {}, so that Eleventy does not build Inkharbour's drafts and teasers "
      "into the site.",
      path_text(ignore));
}

}  // namespace

// Gives one note at most. A config without a preset equals neither generator and gives none.
std::vector<std::string> keep_inkharbour_out_of_build(const Path& site, const ProjectConfig& config) {
  // Until Inkharbour has settings of its own there, it has written nothing to keep out.
  if (!platform::is_file(project_config_path(site))) return {};
  std::optional<std::string> note;
  if (config.preset == Preset::jekyll) note = keep_out_of_jekyll(site);
  if (config.preset == Preset::eleventy) note = keep_out_of_eleventy(site);
  if (!note) return {};
  return {*std::move(note)};
}

}  // namespace inkharbour
