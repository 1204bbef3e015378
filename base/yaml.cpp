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

}  // namespace

bool YamlNode::is_null() const { return is_scalar() && plain && is_null_text(text); }

std::optional<bool> yaml_boolean(std::string_view text) {
  if (is_one_of(text, {"true", "True", "TRUE"})) return true;
  if (is_one_of(text, {"false", "False", "FALSE"})) return false;
  return std::nullopt;
}

Result<YamlNode> parse_yaml(std::string_view text) { return Parser(text).only_document(); }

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
