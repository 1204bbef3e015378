#include "base/yaml.h"

#include <fmt/format.h>
#include <yaml.h>

#include <algorithm>
#include <map>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"

namespace base {
namespace {

constexpr size_t kMaxDepth = 128;
/// How many bytes of nodes anchors and aliases may copy in one text.
constexpr size_t kMaxCopiedBytes = 8 << 20;

std::string_view view(const yaml_char_t* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

class Parser {
 public:
  explicit Parser(std::string_view text) {
    yaml_parser_initialize(&parser_);
    const char* bytes = text.empty() ? "" : text.data();
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const yaml_char_t*>(bytes), text.size());
  }
  Parser(const Parser&) = delete;
  ~Parser() {
    yaml_event_delete(&event_);
    yaml_parser_delete(&parser_);
  }

  Result<YamlNode> only_document() {
    YamlNode root;
    TRY(advance());  // The stream's start.
    if (TRY(advance()) == YAML_STREAM_END_EVENT) return root;
    TRY(advance());
    TRY(read_node(root, 0));
    TRY(advance());  // The document's end.
    if (TRY(advance()) != YAML_STREAM_END_EVENT) return fail("more than one YAML document");
    return root;
  }

 private:
  Result<yaml_event_type_t> advance() {
    yaml_event_delete(&event_);
    if (yaml_parser_parse(&parser_, &event_)) return event_.type;
    return fail(fmt::format("{} at line {} column {}", parser_.problem ? parser_.problem : "invalid YAML",
                            parser_.problem_mark.line + 1, parser_.problem_mark.column + 1));
  }

  /// Reads the node that the current event opens.
  Result<> read_node(YamlNode& node, size_t depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    std::string anchor;
    switch (event_.type) {
      case YAML_ALIAS_EVENT: {
        auto found = anchors_.find(view(event_.data.alias.anchor));
        if (found == anchors_.end()) return fail("unknown anchor");
        TRY(charge_copy(found->second, depth));
        node = found->second;
        break;
      }
      case YAML_SCALAR_EVENT: {
        const auto& scalar = event_.data.scalar;
        anchor = view(scalar.anchor);
        node.text.assign(reinterpret_cast<const char*>(scalar.value), scalar.length);
        node.plain = scalar.style == YAML_PLAIN_SCALAR_STYLE && view(scalar.tag) != YAML_STR_TAG;
        break;
      }
      case YAML_SEQUENCE_START_EVENT:
        anchor = view(event_.data.sequence_start.anchor);
        node.kind = YamlNode::Kind::sequence;
        TRY(read_children(node, YAML_SEQUENCE_END_EVENT, depth));
        break;
      case YAML_MAPPING_START_EVENT:
        anchor = view(event_.data.mapping_start.anchor);
        node.kind = YamlNode::Kind::mapping;
        TRY(read_children(node, YAML_MAPPING_END_EVENT, depth));
        break;
      default: return fail("invalid YAML");
    }
    if (!anchor.empty()) {
      TRY(charge_copy(node, depth));
      anchors_[anchor] = node;
    }
    return {};
  }

  Result<> read_children(YamlNode& node, yaml_event_type_t end, size_t depth) {
    while (TRY(advance()) != end) TRY(read_node(node.children.emplace_back(), depth + 1));
    return {};
  }

  Result<> charge_copy(const YamlNode& node, size_t depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    copied_bytes_ += sizeof node + node.text.size();
    if (copied_bytes_ > kMaxCopiedBytes) return fail("aliases expand too far");
    for (const auto& child : node.children) TRY(charge_copy(child, depth + 1));
    return {};
  }

  yaml_parser_t parser_{};
  yaml_event_t event_{};
  std::map<std::string, YamlNode, std::less<>> anchors_;
  size_t copied_bytes_ = 0;
};

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> options) {
  return std::ranges::find(options, text) != options.end();
}

bool is_null_text(std::string_view text) { return is_one_of(text, {"", "~", "null", "Null", "NULL"}); }

/// What a plain scalar means in the core schema; none when it is a string.
std::optional<Json> resolve_plain(std::string_view text) {
  if (is_null_text(text) || is_one_of(text, {".nan", ".NaN", ".NAN"})) return Json();
  if (auto boolean = yaml_boolean(text)) return Json(*boolean);

  const auto digits = text.substr(text.starts_with('+') || text.starts_with('-') ? 1 : 0);
  if (is_one_of(digits, {".inf", ".Inf", ".INF"})) return Json();
  if (digits.empty() || !(is_ascii_digit(digits[0]) || digits[0] == '.')) return std::nullopt;
  for (auto [prefix, radix] : {std::pair{"0x", 16}, {"0o", 8}}) {
    if (!text.starts_with(prefix)) continue;
    if (auto whole = parse_integer<uint64_t>(text.substr(2), radix)) return Json(*whole);
  }
  if (auto whole = parse_integer<uint64_t>(text.starts_with('+') ? digits : text)) return Json(*whole);
  if (auto negative = parse_integer<int64_t>(text)) return Json(*negative);
  if (auto fraction = parse_double(text)) return Json(*fraction);
  return std::nullopt;
}

/// Characters that YAML either refuses or takes for line breaks.
bool needs_escape(char32_t c) {
  return (is_control(c) && c != '\n' && c != '\t') || c == 0x2028 || c == 0x2029 || c == 0xFEFF ||
         c == 0xFFFE || c == 0xFFFF;
}

bool any_needs_escape(std::string_view text) {
  return !is_valid_utf8(text) || std::ranges::any_of(to_chars(text), needs_escape);
}

bool can_be_plain(std::string_view text) {
  return !resolve_plain(text) && trim(text) == text &&
         !std::string_view("-?:,[]{}#&*!|>'\"%@`").contains(text[0]) && !text.ends_with(':') &&
         !text.contains(": ") && !text.contains(" #");
}

/// Reads the shapes front matter mostly takes straight into JSON, as libyaml and `yaml_to_json` would:
/// block mappings and sequences, one-line plain and quoted scalars, one-line flow sequences of
/// scalars, comments. It gives up on anything else (and on all that libyaml refuses) rather than guess,
/// and leaves it to libyaml.
/// The escapes of a double-quoted scalar, as libyaml reads them.
constexpr Escape kEscapes[] = {
    {'0', std::string_view("\0", 1)}, {'a', "\a"}, {'b', "\b"}, {'t', "\t"}, {'n', "\n"}, {'v', "\v"},
    {'f', "\f"}, {'r', "\r"}, {'e', "\x1B"}, {' ', " "}, {'"', "\""}, {'/', "/"}, {'\\', "\\"},
    {'N', "\xC2\x85"}, {'_', "\xC2\xA0"}, {'L', "\xE2\x80\xA8"}, {'P', "\xE2\x80\xA9"},
    {'x', {}, 2}, {'u', {}, 4}, {'U', {}, 8}};

class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : text_(text) {}

  std::optional<Json> read() {
    if (!take_lines()) return std::nullopt;
    Json root;
    if (lines_.empty()) return root;
    const auto& first = lines_.front();
    if (is_entry(first.content)) {
      if (!sequence(first.indent, root, 0, false)) return std::nullopt;
    } else if (!mapping(first.indent, root, 0)) {
      return std::nullopt;
    }
    if (at_ != lines_.size()) return std::nullopt;
    return root;
  }

 private:
  static constexpr size_t kDepth = 32;
  /// Well below libyaml's 1,024 characters for a key on one line.
  static constexpr size_t kKeyLength = 1000;

  struct Line {
    size_t indent;
    std::string_view content;  ///< After the indentation, without trailing spaces.
  };
  struct Entry {
    std::string key;
    std::string_view rest;  ///< The value's text after ": ", without a comment.
  };

  /// Each line that holds more than a comment. False when a character or a line calls for libyaml:
  /// tabs, controls, line breaks other than \n and \r\n, a byte order mark, document markers,
  /// directives, invalid UTF-8 (which libyaml refuses).
  bool take_lines() {
    if (!plain_characters()) return false;
    for (std::string_view rest = text_; !rest.empty();) {
      const size_t end = rest.find('\n');
      auto line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.starts_with("---") || line.starts_with("...") || line.starts_with('%')) return false;
      const size_t indent = line.find_first_not_of(' ');
      if (indent == std::string_view::npos || line[indent] == '#') continue;
      const size_t last = line.find_last_not_of(' ');
      lines_.push_back({indent, line.substr(indent, last + 1 - indent)});
    }
    return true;
  }

  bool plain_characters() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t size = text_.size();
    for (size_t i = 0; i < size;) {
      const unsigned char byte = bytes[i];
      if (byte >= 0x20 && byte < 0x7F) {
        ++i;
      } else if (byte == '\n') {
        ++i;
      } else if (byte == '\r') {
        if (i + 1 < size && bytes[i + 1] != '\n') return false;
        ++i;
      } else if (byte < 0x80) {
        return false;
      } else {
        const auto c = decode_sequence_at(text_, i);
        // What libyaml takes as printable and no line break or byte order mark.
        const bool printable = c && ((*c >= 0xA0 && *c <= 0xD7FF && *c != 0x2028 && *c != 0x2029) ||
                                     (*c >= 0xE000 && *c <= 0xFFFD && *c != 0xFEFF) || *c >= 0x10000);
        if (!printable) return false;
      }
    }
    return true;
  }

  static std::string_view skip_spaces(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.substr(i);
  }
  static std::string_view drop_spaces(std::string_view text) {
    size_t size = text.size();
    while (size > 0 && text[size - 1] == ' ') --size;
    return text.substr(0, size);
  }

  static bool is_entry(std::string_view content) {
    return content.starts_with('-') && (content.size() == 1 || content[1] == ' ');
  }

  /// Whether a plain scalar may begin the text.
  static bool plain_start(std::string_view text, bool in_flow) {
    if (text.empty() || std::string_view("?:,[]{}#&*!|>'\"%@`").contains(text[0])) return false;
    if (text[0] != '-') return true;
    return text.size() > 1 && text[1] != ' ' && !(in_flow && std::string_view(",[]{}").contains(text[1]));
  }

  /// What follows a value on its line: nothing, or a comment.
  static bool only_comment(std::string_view rest) {
    return rest.empty() || (rest[0] == ' ' && skip_spaces(rest).starts_with('#'));
  }

  /// The text after ':' or '-': none when it is only a comment.
  static std::string_view value_text(std::string_view rest) {
    rest = skip_spaces(rest);
    return rest.starts_with('#') ? std::string_view() : rest;
  }

  /// Where one of the characters in `set` first stands; string_view's find_first_of scans the set for
  /// every character.
  static size_t find_any(std::string_view text, std::string_view set, size_t from = 0) {
    for (size_t i = from; i < text.size(); ++i) {
      for (const char c : set) {
        if (text[i] == c) return i;
      }
    }
    return std::string_view::npos;
  }

  /// Where a comment begins after a plain scalar.
  static size_t find_comment(std::string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
      if (text[i] == '#' && text[i - 1] == ' ') return i - 1;
    }
    return std::string_view::npos;
  }


  /// A quoted scalar that closes on its line, from its opening quote; `text` is left after its closing one.
  static std::optional<std::string> quoted(std::string_view& text) {
    const char quote = text[0];
    std::string value;
    size_t i = 1;
    while (true) {
      const size_t stop = quote == '"' ? find_any(text, "\"\\", i) : text.find('\'', i);
      if (stop == std::string_view::npos) return std::nullopt;
      value.append(text.substr(i, stop - i));
      i = stop + 1;
      if (quote == '\'') {
        if (i < text.size() && text[i] == '\'') {
          value += '\'';
          ++i;
          continue;
        }
        break;
      }
      if (text[stop] == '"') break;
      if (!append_escape(value, text, i, kEscapes)) return std::nullopt;
    }
    text.remove_prefix(i);
    return value;
  }

  static Json plain(std::string_view text) {
    if (auto resolved = resolve_plain(text)) return *std::move(resolved);
    return Json(std::string(text));
  }

  /// A key and what follows it on its line; none when the line holds no key that is sure to read so.
  static std::optional<Entry> entry_of(std::string_view content) {
    std::string key;
    std::string_view rest;
    if (content.starts_with('"') || content.starts_with('\'')) {
      rest = content;
      auto text = quoted(rest);
      if (!text || content.size() - rest.size() > kKeyLength) return std::nullopt;
      rest = skip_spaces(rest);
      if (!rest.starts_with(':') || (rest.size() > 1 && rest[1] != ' ')) return std::nullopt;
      key = *std::move(text);
      rest.remove_prefix(1);
    } else {
      if (!plain_start(content, false) || content[0] == '-') return std::nullopt;
      size_t colon = content.find(':');
      while (colon != std::string_view::npos && colon + 1 < content.size() && content[colon + 1] != ' ')
        colon = content.find(':', colon + 1);
      if (colon == std::string_view::npos || colon > kKeyLength) return std::nullopt;
      const auto name = drop_spaces(content.substr(0, colon));
      if (find_any(name, "#[]{},") != std::string_view::npos) return std::nullopt;
      key = std::string(name);
      rest = content.substr(colon + 1);
    }
    return Entry{std::move(key), value_text(rest)};
  }

  /// A value that ends on its line.
  static bool inline_value(std::string_view text, Json& out) {
    if (text[0] == '"' || text[0] == '\'') {
      auto value = quoted(text);
      if (!value || !only_comment(text)) return false;
      out = Json(*std::move(value));
      return true;
    }
    if (text[0] == '[') return flow_sequence(text, out);
    if (!plain_start(text, false)) return false;
    const auto value = drop_spaces(text.substr(0, find_comment(text)));
    if (value.ends_with(':') || value.contains(": ")) return false;
    out = plain(value);
    return true;
  }

  static bool flow_sequence(std::string_view text, Json& out) {
    Json::array_t items;
    text = skip_spaces(text.substr(1));
    while (!text.starts_with(']')) {
      if (text.starts_with('"') || text.starts_with('\'')) {
        auto value = quoted(text);
        if (!value) return false;
        items.emplace_back(*std::move(value));
      } else {
        if (!plain_start(text, true)) return false;
        const size_t end = std::min(find_any(text, ",[]{}"), text.size());
        const auto value = drop_spaces(text.substr(0, end));
        if (find_any(value, ":#?") != std::string_view::npos) return false;
        items.push_back(plain(value));
        text.remove_prefix(end);
      }
      if (!take_list_separator(text, ']')) return false;
    }
    if (!only_comment(text.substr(1))) return false;
    out = Json(std::move(items));
    return true;
  }

  bool deeper_than(size_t indent) const { return at_ < lines_.size() && lines_[at_].indent > indent; }

  /// The block mapping whose first key is on the current line, at `indent`.
  bool mapping(size_t indent, Json& out, size_t depth) {
    if (depth > kDepth) return false;
    Json::object_t members;
    while (at_ < lines_.size() && lines_[at_].indent >= indent) {
      if (lines_[at_].indent != indent) return false;
      auto entry = entry_of(lines_[at_].content);
      if (!entry) return false;
      ++at_;
      Json value;
      if (entry->rest.empty()) {
        if (!value_below(indent, value, depth, true)) return false;
      } else if (!inline_value(entry->rest, value) || deeper_than(indent)) {
        return false;
      }
      members.insert_or_assign(std::move(entry->key), std::move(value));
    }
    out = Json(std::move(members));
    return true;
  }

  /// The block sequence whose first item is on the current line, at `indent`; one that is a mapping's
  /// value may be indented as the mapping's keys are, and ends at its next key.
  bool sequence(size_t indent, Json& out, size_t depth, bool beside_keys) {
    if (depth > kDepth) return false;
    Json::array_t items;
    while (at_ < lines_.size() && lines_[at_].indent >= indent) {
      auto& line = lines_[at_];
      if (line.indent != indent) return false;
      if (!is_entry(line.content)) {
        if (beside_keys) break;
        return false;
      }
      const auto rest = value_text(line.content.substr(1));
      auto& item = items.emplace_back();
      if (rest.empty()) {
        ++at_;
        if (!value_below(indent, item, depth, false)) return false;
      } else if (is_entry(rest)) {
        return false;
      } else if (entry_of(rest)) {
        // A mapping that begins on the item's line: its keys stand where its first one does.
        line = {indent + line.content.size() - rest.size(), rest};
        if (!mapping(line.indent, item, depth + 1)) return false;
      } else {
        ++at_;
        if (!inline_value(rest, item) || deeper_than(indent)) return false;
      }
    }
    out = Json(std::move(items));
    return true;
  }

  /// The value of a key or an item that has nothing on its own line: what is indented below it, or null.
  bool value_below(size_t indent, Json& out, size_t depth, bool of_key) {
    if (at_ == lines_.size()) return true;
    const auto& line = lines_[at_];
    if (line.indent > indent) {
      if (is_entry(line.content)) return sequence(line.indent, out, depth + 1, false);
      return mapping(line.indent, out, depth + 1);
    }
    if (of_key && line.indent == indent && is_entry(line.content)) return sequence(indent, out, depth + 1, true);
    return true;
  }

  std::string_view text_;
  std::vector<Line> lines_;
  size_t at_ = 0;
};

}  // namespace

bool YamlNode::is_null() const { return is_scalar() && plain && is_null_text(text); }

std::optional<bool> yaml_boolean(std::string_view text) {
  if (is_one_of(text, {"true", "True", "TRUE"})) return true;
  if (is_one_of(text, {"false", "False", "FALSE"})) return false;
  return std::nullopt;
}

Result<YamlNode> parse_yaml(std::string_view text) { return Parser(text).only_document(); }

std::optional<Json> read_simple_yaml(std::string_view text) { return QuickReader(text).read(); }

Result<Json> read_yaml(std::string_view text) {
  if (auto value = read_simple_yaml(text)) return *std::move(value);
  return yaml_to_json(TRY(parse_yaml(text)));
}

Result<Json> yaml_to_json(YamlNode node) {
  if (node.is_scalar()) {
    if (auto resolved = node.plain ? resolve_plain(node.text) : std::nullopt) return *std::move(resolved);
    return Json(std::move(node.text));
  }
  if (node.kind == YamlNode::Kind::sequence) {
    Json::array_t items;
    items.reserve(node.children.size());
    for (auto& item : node.children) items.push_back(TRY(yaml_to_json(std::move(item))));
    return Json(std::move(items));
  }
  Json::object_t members;
  for (size_t i = 0; i < node.children.size(); i += 2) {
    auto& key = node.children[i];
    if (!key.is_scalar()) return fail("a key is not a scalar");
    auto value = TRY(yaml_to_json(std::move(node.children[i + 1])));
    members.insert_or_assign(std::move(key.text), std::move(value));
  }
  return Json(std::move(members));
}

std::string yaml_double_quoted(std::string_view text) {
  std::string quoted;
  for (char32_t c : to_chars(json_quote(text))) {
    if (needs_escape(c)) {
      quoted += fmt::format("\\u{:04x}", static_cast<uint32_t>(c));
    } else {
      append_char(quoted, c);
    }
  }
  return quoted;
}

std::string yaml_inline_scalar(std::string_view text) {
  if (text.contains('\n') || text.contains('\t') || any_needs_escape(text)) return yaml_double_quoted(text);
  if (can_be_plain(text)) return std::string(text);
  return "'" + replace_all(text, "'", "''") + "'";
}

std::string yaml_scalar(std::string_view text, size_t indent) {
  if (!text.contains('\n') || any_needs_escape(text)) return yaml_inline_scalar(text);

  std::string block = "|";
  // Leading white space would be taken for the block's indentation unless that is stated.
  if (std::string_view(" \t\n").contains(text[0])) block += '2';
  if (!text.ends_with('\n')) {
    block += '-';
  } else if (text == "\n" || text.ends_with("\n\n")) {
    block += '+';
  }
  for (auto line : lines(text)) {
    block += '\n';
    if (!line.empty()) block.append(indent + 2, ' ').append(line);
  }
  return block;
}

}  // namespace base
