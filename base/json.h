#pragma once

// Free-form JSON. For records with declared keys, see json_record.h.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

/// Objects keep their keys in byte order.
using Json = nlohmann::json;
/// Objects keep their keys in the order they were added.
using OrderedJson = nlohmann::ordered_json;

/// Exactly one value: a byte-order mark, trailing text and nesting over `max_depth` are refused.
/// Of a key given twice the last counts.
Result<Json> parse_json(std::string_view text, size_t max_depth = 128);

// The writers escape only quotes, backslashes and control characters, and never fail: bytes that
// are not UTF-8 become U+FFFD.

std::string compact_json(const Json& value);
std::string compact_json(const OrderedJson& value);
/// Two-space indents, no final line feed.
std::string pretty_json(const Json& value);
std::string pretty_json(const OrderedJson& value);
/// The text as a JSON string literal.
std::string json_quote(std::string_view text);

/// The member `key`; null when it is missing or `value` is no object, so that lookups can nest.
const Json& member(const Json& value, std::string_view key);
/// The element at `index`; null when it is missing or `value` is no array.
const Json& element(const Json& value, size_t index);
/// The member `key` when it is a string.
std::optional<std::string> text_member(const Json& value, std::string_view key);

/// The value, or null.
template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json();
}

}  // namespace base
