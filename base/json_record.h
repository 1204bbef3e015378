#pragma once

// Strict reading of the program's stored JSON records. A type becomes readable by giving it a
// `read_json` overload in its own namespace (not an unnamed one):
//
//   Result<> read_json(const base::JsonTree& tree, Copy& copy) {
//     return base::RecordReader(tree).required("id", copy.id).optional("url", copy.url).finish();
//   }
//   Result<Copy> copy = base::parse_record<Copy>(text);

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/names.h"
#include "base/result.h"

namespace base {

struct JsonMember;

/// A JSON value as it was written: objects keep their order and their repeated keys.
struct JsonTree {
  using Array = std::vector<JsonTree>;
  using Object = std::vector<JsonMember>;

  std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string, Array, Object> value;

  template <class T>
  const T* as() const {
    return std::get_if<T>(&value);
  }
  bool is_null() const;
};

/// A struct rather than a pair, which clang 14 cannot hold in JsonTree before JsonTree is complete.
struct JsonMember {
  std::string key;
  JsonTree value;
};

inline bool JsonTree::is_null() const { return as<std::nullptr_t>(); }

/// Refuses what parse_json refuses.
Result<JsonTree> parse_json_tree(std::string_view text, size_t max_depth = 128);
/// As free-form JSON; of a repeated key the last counts.
nlohmann::json to_json_value(const JsonTree& tree);

std::unexpected<Error> wrong_json_type(const JsonTree& found, std::string_view expected);
std::unexpected<Error> unknown_variant(std::string_view found, std::span<const std::string_view> expected);

Result<> read_json(const JsonTree& tree, std::string& out);
Result<> read_json(const JsonTree& tree, bool& out);
Result<> read_json(const JsonTree& tree, uint64_t& out);
Result<> read_json(const JsonTree& tree, double& out);

/// Null reads as none.
template <class T>
Result<> read_json(const JsonTree& tree, std::optional<T>& out) {
  out.reset();
  return tree.is_null() ? Result<>() : read_json(tree, out.emplace());
}

template <class T>
Result<> read_json(const JsonTree& tree, std::vector<T>& out) {
  const auto* items = tree.as<JsonTree::Array>();
  if (!items) return wrong_json_type(tree, "an array");
  out.clear();
  out.reserve(items->size());
  for (const auto& item : *items) TRY(read_json(item, out.emplace_back()));
  return {};
}

/// Of a repeated key the last counts.
template <class T, class Less>
Result<> read_json(const JsonTree& tree, std::map<std::string, T, Less>& out) {
  const auto* members = tree.as<JsonTree::Object>();
  if (!members) return wrong_json_type(tree, "an object");
  out.clear();
  for (const auto& [key, value] : *members) TRY(read_json(value, out[key] = T{}));
  return {};
}

/// The body of an enumeration's `read_json`.
template <class Enum, size_t N>
Result<> read_json_enum(const JsonTree& tree, Enum& out, const EnumNames<Enum, N>& names) {
  const auto* name = tree.as<std::string>();
  if (!name) return wrong_json_type(tree, "a string");
  auto value = names.parse(*name);
  if (!value) return unknown_variant(*name, names.names);
  out = *value;
  return {};
}

/// Reads one record, field by field in declared order. The record is an object (undeclared keys are
/// skipped, a declared key given twice is refused) or an array of the fields' values in that order.
/// `read`, where given, stands in for `read_json`. The first error wins and comes out of `finish`.
class RecordReader {
 public:
  explicit RecordReader(const JsonTree& tree);

  template <class T, class Read>
  RecordReader& required(std::string_view key, T& out, Read read) {
    if (const auto* value = next_field(key, true)) note(key, read(*value, out));
    return *this;
  }
  template <class T>
  RecordReader& required(std::string_view key, T& out) {
    return required(key, out, kReadJson);
  }

  /// A missing field leaves `out` as it is.
  template <class T, class Read>
  RecordReader& optional(std::string_view key, T& out, Read read) {
    if (const auto* value = next_field(key, false)) note(key, read(*value, out));
    return *this;
  }
  template <class T>
  RecordReader& optional(std::string_view key, T& out) {
    return optional(key, out, kReadJson);
  }

  [[nodiscard]] Result<> finish();

 private:
  static constexpr auto kReadJson = [](const JsonTree& tree, auto& out) { return read_json(tree, out); };

  const JsonTree* next_field(std::string_view key, bool required);
  void note(std::string_view key, const Result<>& outcome);

  const JsonTree& tree_;
  size_t fields_ = 0;
  Result<> outcome_;
};

/// The whole text as one record; fields start from a default-constructed T.
template <class T>
Result<T> parse_record(std::string_view text) {
  const auto tree = TRY(parse_json_tree(text));
  T record{};
  TRY(read_json(tree, record));
  return record;
}

}  // namespace base
