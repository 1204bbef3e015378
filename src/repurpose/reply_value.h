#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace inkharbour {

/// Any JSON value as the text a model meant by it: a list as lines, an object as its heading, body
/// and hashtag line.
std::string flatten_reply_value(const nlohmann::json& value);

}  // namespace inkharbour
