#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace inkharbour {

/// Any JSON value as the text a model meant by it: a list as lines, an object as its heading, body
/// and hashtag line.
std::string flatten_reply_value(const nlohmann::json& value);
/// Each element of an array or value of an object (in key order), flattened. Null has no items, and
/// any other value is its own only item.
std::vector<std::string> flatten_reply_items(const nlohmann::json& value);

}  // namespace inkharbour
