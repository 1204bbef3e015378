#pragma once

// Free-form JSON. For records with declared keys, see json_record.h.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"

namespace base {

static_assert(std::is_same_v<JsonObject, Json::object_t>);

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

/// Compact JSON text as the inside of a JSON string literal, escaped once more: a tool's answer travels
/// so in an MCP line. Long answers are put together from such pieces kept between calls.
class QuotedJson {
 public:
  explicit QuotedJson(std::string inside) : inside_(std::move(inside)) {}
  const std::string& inside() const { return inside_; }
  std::string take() && { return std::move(inside_); }

  bool operator==(const QuotedJson&) const = default;

 private:
  std::string inside_;
};

/// The text as the inside of a JSON string literal: json_quote without its quotes.
std::string quoted_text(std::string_view text);
/// The value written at once as QuotedJson, without writing it plainly first.
QuotedJson quoted_json(const Json& value);

/// Writes QuotedJson from values and pieces written before. The members of an object must come in the
/// byte order of their keys, as every other object is written.
class QuotedJsonWriter {
 public:
  QuotedJsonWriter& value(const Json& value);
  QuotedJsonWriter& value(const QuotedJson& written);
  /// Values written before, parted by commas, as one piece: none when it is empty.
  QuotedJsonWriter& values(std::string_view written);
  /// A string, a number and a boolean, written as `value` writes them, with no Json made first.
  QuotedJsonWriter& text(std::string_view text);
  QuotedJsonWriter& number(uint64_t number);
  QuotedJsonWriter& boolean(bool value);
  QuotedJsonWriter& null();
  QuotedJsonWriter& begin_object();
  /// The next member's key; its value follows.
  QuotedJsonWriter& key(std::string_view key);
  QuotedJsonWriter& end_object();
  QuotedJsonWriter& begin_array();
  QuotedJsonWriter& end_array();
  /// Room for that many bytes in all, where a caller knows about how long the text will be.
  QuotedJsonWriter& reserve(size_t bytes) {
    text_.reserve(bytes);
    return *this;
  }
  QuotedJson take() &&;

 private:
  void next();  ///< Before a value: the comma that parts it from the one before.
  QuotedJsonWriter& open(char bracket);
  QuotedJsonWriter& close(char bracket);

  std::string text_;
  std::vector<bool> firsts_;  ///< For each open object or array: whether nothing is in it yet.
  bool after_key_ = false;
};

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
