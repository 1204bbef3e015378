#include "base/toml.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/json.h"

// toml++ 3.3 asserts on some malformed texts that it goes on to report properly.
#define TOML_ASSERT(expression) static_cast<void>(0)
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace base {
namespace {

/// toml++ limits how deep brackets nest but not dotted keys, and walks both recursively.
constexpr long kMaxDots = 4096;

Json toml_value_to_json(const toml::node& node) {
  return node.visit([]<class T>(const T& value) -> Json {
    if constexpr (toml::is_table<T>) {
      Json::object_t members;
      for (const auto& [key, item] : value) members.emplace(key.str(), toml_value_to_json(item));
      return members;
    } else if constexpr (toml::is_array<T>) {
      Json::array_t items;
      for (const auto& item : value) items.push_back(toml_value_to_json(item));
      return items;
    } else if constexpr (toml::is_floating_point<T>) {
      return std::isfinite(*value) ? Json(*value) : Json();
    } else if constexpr (toml::is_date<T> || toml::is_time<T> || toml::is_date_time<T>) {
      return (std::ostringstream() << *value).str();
    } else {
      return *value;
    }
  });
}

}  // namespace

Result<Json> parse_toml(std::string_view text) {
  if (std::ranges::count(text, '.') > kMaxDots) return fail("nested too deeply");
  const auto parsed = toml::parse(text);
  if (!parsed) return fail(std::string(parsed.error().description()));
  return toml_value_to_json(parsed.table());
}

}  // namespace base
