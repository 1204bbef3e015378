#include "src/site/frontmatter.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <type_traits>

#include "base/json.h"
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
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  return line;
}

std::string_view skip_line_breaks(std::string_view text) { return base::trim_start(text, "\r\n"); }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

Result<base::Json> parse_block_text(std::string_view block, Format format) {
  if (format == Format::toml) return base::parse_toml(block);
  return base::read_yaml(block);
}

Result<base::Json> parse_block(const FrontMatterSplit& split) {
  auto value = parse_block_text(split.front_matter, split.format);
  if (value) return value;
  // Read again below an empty line that stands for the opening fence, so that the error counts
  // lines as the file does.
  auto again = parse_block_text("\n" + std::string(split.front_matter), split.format);
  return again ? value : again;
}

/// Whether the text begins with a fence line, so that its author meant it to have a block.
std::optional<Format> opening_fence(std::string_view text) {
  text = base::strip_prefix(text, kByteOrderMark).value_or(text);
  if (!text.contains('\n')) return std::nullopt;
  const auto line = base::trim_end(take_line(text));
  if (line == fence_of(Format::yaml)) return Format::yaml;
  if (line == fence_of(Format::toml)) return Format::toml;
  return std::nullopt;
}

Error unreadable(std::string reason) {
  return Error{std::move(reason)}.context("its front matter can't be read");
}

/// Front matter of a kind that Inkharbour reads nothing of, such as Eleventy's ---js and ---json blocks
/// or Hugo's JSON object: its name, for the reason.
std::optional<std::string> foreign_kind(std::string_view text) {
  text = base::strip_prefix(text, kByteOrderMark).value_or(text);
  if (text.starts_with('{')) {
    const auto after = base::trim_start(text.substr(1));
    if (after.starts_with('"') || after.starts_with('}')) return "JSON";
    return std::nullopt;
  }
  std::string_view rest = text;
  const auto line = base::trim_end(take_line(rest));
  const auto word = base::strip_prefix(line, "---");
  if (!word || word->empty() || !std::ranges::all_of(*word, [](char c) { return base::is_ascii_letter(c); }))
    return std::nullopt;
  const std::string fence(line);
  if (*word == "js" || *word == "javascript") return "JavaScript (" + fence + ")";
  if (*word == "json") return "JSON (" + fence + ")";
  return fence;
}

const base::Json& value_of(const FrontMatterMap& map, std::string_view key) {
  static const base::Json kMissing;
  const auto found = map.find(key);
  return found == map.end() ? kMissing : found->second;
}

std::string value_text(Format format, const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return base::yaml_double_quoted(*text);
  if (const auto* bare = std::get_if<BareText>(&value)) {
    return format == Format::yaml ? base::yaml_inline_scalar(bare->text) : base::yaml_double_quoted(bare->text);
  }
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  std::vector<std::string> items;
  for (const auto& item : std::get<std::vector<std::string>>(value))
    items.push_back(base::yaml_double_quoted(item));
  return "[" + base::join(items, ", ") + "]";
}

/// What follows the key, bare or in either kind of quotes, at the start of the line.
std::optional<std::string_view> after_key(std::string_view line, std::string_view key) {
  const std::string quote(line.substr(0, line.starts_with('"') || line.starts_with('\'') ? 1 : 0));
  return base::strip_prefix(line, quote + std::string(key) + quote);
}

/// The lines a key's entry takes up; without an entry, none, at the place where a new one belongs.
struct EntryPlace {
  size_t first;
  size_t count;
};

/// How far the block's top-level keys are indented: blocks written wholly indented are YAML too.
size_t yaml_indent(Lines lines) {
  for (const auto line : lines) {
    const auto content = base::trim_start(line);
    if (!content.empty() && !content.starts_with('#')) return line.size() - base::trim_start(line, " ").size();
  }
  return 0;
}

/// The line without the block's indentation; none when it is indented less.
std::optional<std::string_view> at_indent(std::string_view line, size_t indent) {
  if (line.substr(0, indent).find_first_not_of(' ') != std::string_view::npos || line.size() < indent)
    return std::nullopt;
  return line.substr(indent);
}

size_t yaml_entry_length(Lines lines, size_t indent) {
  size_t length = 1;
  bool past_comment = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto line = lines[i];
    const auto content = base::trim_start(line);
    // Blank lines and top-level comments are the entry's only when more of its value follows them.
    past_comment |= content.starts_with('#') && line.size() - content.size() <= indent;
    if (content.empty() || (past_comment && content.starts_with('#'))) continue;
    const auto rest = at_indent(line, indent);
    if (!rest || rest->empty() || !std::string_view(" \t-]}").contains((*rest)[0])) break;
    length = i + 1;
    past_comment = false;
  }
  return length;
}

/// Every entry of the key, in order: a key given twice is read as its last entry says.
std::vector<EntryPlace> find_yaml_entries(Lines lines, std::string_view key, size_t indent) {
  std::vector<EntryPlace> entries;
  for (size_t i = 0; i < lines.size();) {
    const auto rest = at_indent(lines[i], indent);
    if (rest && after_key(*rest, key).value_or("").starts_with(':')) {
      entries.push_back({i, yaml_entry_length(lines.subspan(i), indent)});
      i += entries.back().count;
    } else {
      ++i;
    }
  }
  return entries;
}

/// The shortest run of lines that is valid TOML; a broken entry is its first line alone.
size_t toml_entry_length(Lines lines) {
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
    if (line.starts_with('[')) break;
    const size_t length = toml_entry_length(lines.subspan(i));
    if (base::trim_start(after_key(line, key).value_or("")).starts_with('=')) return {i, length};
    i += length;
  }
  return {i, 0};
}

/// The block with the key's line set or taken out, and the body as it was.
std::string edit_block(const FrontMatterSplit& split, std::string_view key, const std::optional<FieldValue>& value) {
  auto lines = base::lines(split.front_matter);
  std::vector<EntryPlace> entries;
  size_t end = lines.size();  // Where a new key goes.
  std::string new_line;
  if (split.format == Format::yaml) {
    const size_t indent = yaml_indent(lines);
    entries = find_yaml_entries(lines, key, indent);
    if (value) new_line = std::string(indent, ' ') + front_matter_line(split.format, key, *value);
  } else {
    const auto entry = find_toml_entry(lines, key);
    if (entry.count > 0) entries.push_back(entry);
    end = entry.first;
    if (value) new_line = front_matter_line(split.format, key, *value);
  }

  const auto erase = [&](EntryPlace entry) {
    lines.erase(lines.begin() + entry.first, lines.begin() + entry.first + entry.count);
  };
  if (value) {
    // Of a key given twice, the last entry is the one that counts.
    if (!entries.empty()) erase(entries.back());
    lines.insert(lines.begin() + (entries.empty() ? end : entries.back().first), new_line);
  } else {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) erase(*entry);
  }

  const auto fence = fence_of(split.format);
  std::string text = std::string(fence) + "\n";
  for (const auto line : lines) text.append(line).append("\n");
  return text.append(fence).append("\n").append(split.body);
}

}  // namespace

base::Json field_json(const FieldValue& value) {
  return std::visit(
      [](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, BareText>) {
          return base::Json(held.text);
        } else {
          return base::Json(held);
        }
      },
      value);
}


std::optional<FrontMatterSplit> split_front_matter(std::string_view text) {
  text = base::strip_prefix(text, kByteOrderMark).value_or(text);
  const Format format = text.starts_with('+') ? Format::toml : Format::yaml;
  const auto fence = fence_of(format);
  if (base::trim_end(take_line(text)) != fence) return std::nullopt;
  for (auto rest = text; !rest.empty();) {
    const size_t block_size = text.size() - rest.size();
    if (base::trim_end(take_line(rest)) == fence)
      return FrontMatterSplit{text.substr(0, block_size), rest, format};
  }
  return std::nullopt;
}

Result<FrontMatterMap> read_front_matter(std::string_view text) {
  if (const auto kind = foreign_kind(text))
    return fail(unreadable(fmt::format("it is {}, a kind of front matter Inkharbour can't read", *kind)));
  const auto split = split_front_matter(text);
  if (!split) {
    if (const auto format = opening_fence(text))
      return fail(unreadable(fmt::format("it has no closing {} line", fence_of(*format))));
    return FrontMatterMap{};
  }
  auto value = parse_block(*split);
  if (!value) return fail(unreadable(value.error().full()));
  if (value->is_null()) return FrontMatterMap{};
  if (!value->is_object()) return fail(unreadable("it holds no keys and values"));
  return std::move(value->get_ref<FrontMatterMap&>());
}

FrontMatterMap parse_front_matter(std::string_view text) { return read_front_matter(text).value_or(FrontMatterMap{}); }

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
      if (item.is_string()) items.push_back(item.get<std::string>());
    }
  }
  return items;
}

std::optional<std::string_view> front_matter_written_value(std::string_view text, std::string_view key) {
  const auto split = split_front_matter(text);
  if (!split) return std::nullopt;
  const auto lines = base::lines(split->front_matter);
  if (split->format == Format::toml) {
    const auto entry = find_toml_entry(lines, key);
    if (entry.count != 1) return std::nullopt;
    const auto rest = after_key(base::trim_start(lines[entry.first]), key);
    return base::trim(base::trim_start(base::trim_start(rest.value_or("")), "="));
  }
  const size_t indent = yaml_indent(lines);
  const auto entries = find_yaml_entries(lines, key, indent);
  if (entries.empty() || entries.back().count != 1) return std::nullopt;
  const auto rest = after_key(lines[entries.back().first].substr(indent), key);
  return base::trim(rest.value_or(":").substr(1));
}

std::string front_matter_line(Format format, std::string_view key, const FieldValue& value) {
  return std::string(key) + (format == Format::yaml ? ": " : " = ") + value_text(format, value);
}

std::string render_front_matter(Format format, const FieldList& fields, std::string_view body) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : fields) lines.push_back(front_matter_line(format, key, value));
  const std::string fence(fence_of(format));
  return fence + "\n" + base::join(lines, "\n") + "\n" + fence + "\n\n" + std::string(body);
}

Result<std::string> set_front_matter_field(std::string_view text, std::string_view key,
                                           const std::optional<FieldValue>& value, Format new_block_format) {
  const FrontMatterMap before = TRY(read_front_matter(text));
  const auto split = split_front_matter(text);
  if (!split && !value) return std::string(text);
  const std::string edited = split ? edit_block(*split, key, value)
                                   : render_front_matter(new_block_format, {{std::string(key), *value}}, text);

  // The lines were changed as text: make sure that they read as meant, and that nothing else changed.
  auto expected = before;
  expected.erase(std::string(key));
  if (value) expected.emplace(key, field_json(*value));
  if (read_front_matter(edited) != expected) {
    return fail(fmt::format("Inkharbour can't change {} in its front matter safely; edit the file by hand", key));
  }
  return edited;
}

FrontMatterEdit& FrontMatterEdit::set(std::string_view key, const std::optional<FieldValue>& value) {
  if (text_) text_ = set_front_matter_field(*text_, key, value, format_);
  return *this;
}

std::string set_post_body_text(std::string_view text, std::string_view body) {
  const auto split = split_front_matter(text);
  if (!split) return std::string(body);
  body = skip_line_breaks(body);
  const auto old_body = skip_line_breaks(split->body);
  const auto head = text.substr(0, text.size() - split->body.size());
  // A save changes only what was typed: the line breaks after the fence stay. A post that had no
  // body gets it on the line after the next.
  if (split->body.empty()) return body.empty() ? std::string(text) : fmt::format("{}\n{}", head, body);
  return fmt::format("{}{}{}", head, split->body.substr(0, split->body.size() - old_body.size()), body);
}

}  // namespace inkharbour
