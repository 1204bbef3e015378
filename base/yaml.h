#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace base {

/// A YAML value with its scalars still unresolved, since what `true` or `12` means is up to the reader.
struct YamlNode {
  enum class Kind { scalar, sequence, mapping };

  Kind kind = Kind::scalar;
  std::string text;                ///< Of a scalar.
  bool plain = true;               ///< A scalar written without quotes, block indicator or !!str.
  std::vector<YamlNode> children;  ///< A sequence's items, or a mapping's keys and values in turn.

  bool is_scalar() const { return kind == Kind::scalar; }
  /// Nothing was written at all.
  bool is_empty() const { return is_scalar() && plain && text.empty(); }
  /// Empty, or a plain ~, null, Null or NULL.
  bool is_null() const;
};

/// What a plain true, True, TRUE, false, False or FALSE means.
std::optional<bool> yaml_boolean(std::string_view text);

/// The text's one document, aliases expanded; no document reads as an empty node. A second document,
/// very deep nesting and runaway aliases are refused.
Result<YamlNode> parse_yaml(std::string_view text);

/// Resolves plain scalars by the YAML 1.2 core schema; NaN and infinities become null. Of a repeated
/// key the last counts; a key that is no scalar is refused.
Result<nlohmann::json> yaml_to_json(YamlNode node);

/// What `yaml_to_json(parse_yaml(text))` gives, read without libyaml where the text has one of the plain
/// shapes front matter mostly takes; libyaml reads every other text, and gives every error.
Result<nlohmann::json> read_yaml(std::string_view text);
/// The quick reader alone: none for a text it leaves to libyaml.
std::optional<nlohmann::json> read_simple_yaml(std::string_view text);

/// The text as a scalar that reads back as the same text, to follow "key: " or "- " on a line
/// indented by `indent`. A text with line feeds becomes a literal block where one can hold it.
std::string yaml_scalar(std::string_view text, size_t indent);
/// The same on a single line, as a mapping key needs it.
std::string yaml_inline_scalar(std::string_view text);
/// A JSON string literal that YAML and TOML read alike: the few characters that JSON lets stand but
/// they do not (DEL, the C1 controls, ...) are escaped too.
std::string yaml_double_quoted(std::string_view text);

}  // namespace base
