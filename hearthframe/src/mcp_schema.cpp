/*
 * Builds JSON Schema objects from the inside out. Texts, numbers, booleans, fixed sets and lists
 * start from one helper that sets the type and a description, and the richer ones add their
 * keywords to its result; an object takes finished schemas as its properties.
 */
#include "hearthframe/src/mcp_schema.h"

#include "base/json.h"

namespace hearthframe::schema {

using base::Json;

namespace {

Json typed(std::string_view type, std::string_view description) {
  Json schema = {{"type", type}};
  if (!description.empty()) schema["description"] = description;
  return schema;
}

}  // namespace

Json text(std::string_view description) { return typed("string", description); }
Json integer(std::string_view description) { return typed("integer", description); }
Json boolean(std::string_view description) { return typed("boolean", description); }

Json one_of(std::span<const std::string_view> values, std::string_view description) {
  Json schema = text(description);
  schema["enum"] = Json::array_t(values.begin(), values.end());
  return schema;
}

Json list_of(Json items, std::string_view description) {
  Json schema = typed("array", description);
  schema["items"] = std::move(items);
  return schema;
}

Json object(Json::object_t properties, const std::vector<std::string_view>& required) {
  Json schema = {{"type", "object"}, {"properties", std::move(properties)}};
  // The key is left out when nothing is required, because older JSON Schema drafts do not allow an
  // empty array here.
  if (!required.empty()) schema["required"] = required;
  return schema;
}

}  // namespace hearthframe::schema
