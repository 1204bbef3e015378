#pragma once

// The JSON types by name, for headers that only pass them on; base/json.h has the values and the
// readers and writers.

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace base {

/// Objects keep their keys in byte order.
using Json = nlohmann::json;
/// Objects keep their keys in the order they were added.
using OrderedJson = nlohmann::ordered_json;
/// `Json::object_t`, which naming would need the whole of Json.
using JsonObject = std::map<std::string, Json, std::less<>>;

}  // namespace base
