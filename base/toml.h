#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "base/result.h"

namespace base {

/// A TOML document as a JSON object. Dates and times become their TOML text; NaN and infinities null.
Result<nlohmann::json> parse_toml(std::string_view text);

}  // namespace base
