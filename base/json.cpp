#include "base/json.h"

#include "base/json_record.h"

namespace base {

static std::string dump(const auto& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Result<Json> parse_json(std::string_view text, size_t max_depth) {
  return to_json_value(TRY(parse_json_tree(text, max_depth)));
}

std::string compact_json(const Json& value) { return dump(value, -1); }
std::string compact_json(const OrderedJson& value) { return dump(value, -1); }
std::string pretty_json(const Json& value) { return dump(value, 2); }
std::string pretty_json(const OrderedJson& value) { return dump(value, 2); }
std::string json_quote(std::string_view text) { return compact_json(Json(text)); }

static const Json kNull;

const Json& member(const Json& value, std::string_view key) {
  auto found = value.find(key);
  return found == value.end() ? kNull : *found;
}

const Json& element(const Json& value, size_t index) {
  return value.is_array() && index < value.size() ? value[index] : kNull;
}

std::optional<std::string> text_member(const Json& value, std::string_view key) {
  const auto& found = member(value, key);
  if (!found.is_string()) return std::nullopt;
  return found.get<std::string>();
}

}  // namespace base
