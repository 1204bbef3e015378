/*
 * Finds the fenced block at the top of a post, reads its fields and rewrites single fields in
 * place. Everything starts from split_front_matter, which separates block and body and tells YAML
 * from TOML by the fence. Reading parses the block into a map that the typed getters look into.
 * Writing does not go through the parser's values: it finds the lines of one entry and replaces
 * just those, so the comments, order and layout of the other fields survive.
 */
#include "src/posts/frontmatter.h"

#include <span>

#include "base/text.h"
#include "base/toml.h"
#include "base/yaml.h"

namespace inkharbour {
namespace {

using Lines = std::span<const std::string_view>;

constexpr std::string_view fence_of(Format format) { return format == Format::yaml ? "---" : "+++"; }

/// Takes the next line, without its line feed, off `text`.
std::string_view take_line(std::string_view& text) {
  const auto line = text.substr(0, text.find('\n'));
  // The last line may have no line feed: for "ab", size + 1 is 3 and the limit of 2 keeps the cut
  // inside the text.
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  return line;
}

std::string_view skip_line_breaks(std::string_view text) { return base::trim_start(text, "\r\n"); }

Result<base::Json> parse_block(const FrontMatterSplit& split) {
  if (split.format == Format::toml) return base::parse_toml(split.front_matter);
  return base::yaml_to_json(TRY(base::parse_yaml(split.front_matter)));
}

const base::Json& value_of(const FrontMatterMap& map, std::string_view key) {
  // Static, because a reference to it is returned; a missing key thus reads as a null value.
  static const base::Json kMissing;
  const auto found = map.find(key);
  return found == map.end() ? kMissing : found->second;
}

// Used for both formats, so whatever is written here must be valid in YAML and in TOML alike.
std::string value_text(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return base::yaml_double_quoted(*text);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  std::vector<std::string> items;
  for (const auto& item : std::get<std::vector<std::string>>(value))
    items.push_back(base::yaml_double_quoted(item));
  return "[" + base::join(items, ", ") + "]";
}

/// What follows the key, bare or in either kind of quotes, at the start of the line.
std::optional<std::string_view> after_key(std::string_view line, std::string_view key) {
  // A key that opens with a quote must close with the same one. Looking for `tag` in `tags: x`
  // yields `s: x`, so callers must still check that the separator comes next.
  const std::string quote(line.substr(0, line.starts_with('"') || line.starts_with('\'') ? 1 : 0));
  return base::strip_prefix(line, quote + std::string(key) + quote);
}

/// The lines a key's entry takes up; without an entry, none, at the place where a new one belongs.
struct EntryPlace {
  size_t first;
  size_t count;
};

size_t yaml_entry_length(Lines lines) {
  size_t length = 1;
  bool past_comment = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto line = lines[i];
    const auto content = base::trim_start(line);
    // Blank lines and unindented comments are the entry's only when more of its value follows them.
    past_comment |= line.starts_with('#');
    if (content.empty() || (past_comment && content.starts_with('#'))) continue;
    // The line is not empty here, so line[0] exists. For "tags:", "  - a", "", "  - b", "title: x"
    // the length goes from 1 to 2, passes over the blank line, becomes 4, and the title ends the
    // search. Had the title followed the blank line directly, the length would have stayed 2.
    if (!std::string_view(" \t-]}").contains(line[0])) break;
    length = i + 1;
    past_comment = false;
  }
  return length;
}

EntryPlace find_yaml_entry(Lines lines, std::string_view key) {
  for (size_t i = 0; i < lines.size(); ++i) {
    // Keys are matched from the first column, so an indented key of a nested map is not taken for
    // a top-level one.
    if (after_key(lines[i], key).value_or("").starts_with(':'))
      return {i, yaml_entry_length(lines.subspan(i))};
  }
  return {lines.size(), 0};
}

/// The shortest run of lines that is valid TOML; a broken entry is its first line alone.
size_t toml_entry_length(Lines lines) {
  // Only an array or a multi-line string can run on, so other entries skip the parsing. For `tags
  // = [`, `"a",` and `]` the first two runs fail to parse and the third succeeds, giving 3.
  const bool can_continue = lines[0].contains('[') || lines[0].contains("\"\"\"") || lines[0].contains("'''");
  std::string run;
  for (size_t i = 0; can_continue && i < lines.size(); ++i) {
    if (base::parse_toml(run.append(lines[i]).append("\n"))) return i + 1;
  }
  return 1;
}

/// Goes entry by entry, so that a line inside a long string or array is not taken for a key or a header.
EntryPlace find_toml_entry(Lines lines, std::string_view key) {
  size_t i = 0;
  while (i < lines.size()) {
    const auto line = base::trim_start(lines[i]);
    // Keys after a table header belong to that table. Stopping here also places a new key before
    // the header, where it stays top-level.
    if (line.starts_with('[')) break;
    const size_t length = toml_entry_length(lines.subspan(i));
    if (base::trim_start(after_key(line, key).value_or("")).starts_with('=')) return {i, length};
    i += length;
  }
  return {i, 0};
}

}  // namespace

std::optional<FrontMatterSplit> split_front_matter(std::string_view text) {
  text = base::strip_prefix(text, "\xEF\xBB\xBF").value_or(text);
  const Format format = text.starts_with('+') ? Format::toml : Format::yaml;
  const auto fence = fence_of(format);
  if (base::trim_end(take_line(text)) != fence) return std::nullopt;
  for (auto rest = text; !rest.empty();) {
    // Measured before the line is taken, so the closing fence is left out: in "---\ntitle:
    // a\n---\nBody" the block is the 9 characters "title: a\n" and the body is "Body". Without a
    // closing fence there is no front matter at all.
    const size_t block_size = text.size() - rest.size();
    if (base::trim_end(take_line(rest)) == fence)
      return FrontMatterSplit{text.substr(0, block_size), rest, format};
  }
  return std::nullopt;
}

// A missing block, a broken one and one that is not a map all give an empty map, so callers cannot
// tell them apart.
FrontMatterMap parse_front_matter(std::string_view text) {
  const auto split = split_front_matter(text);
  if (!split) return {};
  auto value = parse_block(*split);
  if (!value || !value->is_object()) return {};
  return std::move(value->get_ref<FrontMatterMap&>());
}

// The result is a view into the caller's text and must not outlive it.
std::string_view front_matter_body(std::string_view text) {
  const auto split = split_front_matter(text);
  return split ? skip_line_breaks(split->body) : text;
}

std::optional<std::string> front_matter_text(const FrontMatterMap& map, std::string_view key) {
  const auto& value = value_of(map, key);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return base::compact_json(value);
  return std::nullopt;
}

// Goes through the text form, so the string "true" counts as well as the flag, while "yes" or 1
// gives nullopt.
std::optional<bool> front_matter_bool(const FrontMatterMap& map, std::string_view key) {
  const auto text = front_matter_text(map, key);
  if (text != "true" && text != "false") return std::nullopt;
  return text == "true";
}

std::vector<std::string> front_matter_list(const FrontMatterMap& map, std::string_view key) {
  const auto& value = value_of(map, key);
  if (value.is_string()) return base::split_comma_list(value.get_ref<const std::string&>());
  std::vector<std::string> items;
  if (value.is_array()) {
    for (const auto& item : value) {
      // Items that are not strings are left out: [1, "a"] gives just "a".
      if (item.is_string()) items.push_back(item.get<std::string>());
    }
  }
  return items;
}

std::string front_matter_line(Format format, std::string_view key, const FieldValue& value) {
  return std::string(key) + (format == Format::yaml ? ": " : " = ") + value_text(value);
}

std::string render_front_matter(Format format, const FieldList& fields, std::string_view body) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : fields) lines.push_back(front_matter_line(format, key, value));
  const std::string fence(fence_of(format));
  return fence + "\n" + base::join(lines, "\n") + "\n" + fence + "\n\n" + std::string(body);
}

// An empty `value` removes the entry, and leaves a text without front matter as it is. A value for
// such a text puts a new block in front of it.
std::string set_front_matter_field(std::string_view text, std::string_view key,
                                   const std::optional<FieldValue>& value, Format new_block_format) {
  const auto split = split_front_matter(text);
  if (!split)
    return value ? render_front_matter(new_block_format, {{std::string(key), *value}}, text)
                 : std::string(text);

  auto lines = base::lines(split->front_matter);
  const auto entry =
      split->format == Format::yaml ? find_yaml_entry(lines, key) : find_toml_entry(lines, key);
  const auto place = lines.erase(lines.begin() + entry.first, lines.begin() + entry.first + entry.count);
  // `lines` holds views, so this string has to live until the join at the end.
  const auto new_line = value ? front_matter_line(split->format, key, *value) : "";
  if (value) lines.insert(place, new_line);

  lines.insert(lines.begin(), fence_of(split->format));
  // The body goes in as one last item, so the join adds a line feed after the fence and leaves the
  // body's own line breaks alone.
  lines.insert(lines.end(), {fence_of(split->format), split->body});
  return base::join(lines, "\n");
}

std::string set_post_body_text(std::string_view text, std::string_view body) {
  const auto split = split_front_matter(text);
  if (!split) return std::string(body);
  // The body is the tail of the text, so cutting off its length keeps all before it byte for byte.
  // Line breaks at the start of the new body are dropped, so that repeated calls do not pile up
  // blank lines.
  text.remove_suffix(split->body.size());
  return std::string(text) + "\n" + std::string(skip_line_breaks(body));
}

}  // namespace inkharbour
