#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "base/result.h"

namespace base {

/// A TOML document as a JSON object. Dates and times become their TOML text; NaN and infinities null.
/// The lines front matter mostly holds are read without toml++, to the same values; toml++ reads every
/// other text, and gives every error.
Result<nlohmann::json> parse_toml(std::string_view text);
/// By toml++ alone.
Result<nlohmann::json> parse_any_toml(std::string_view text);
/// The quick reader alone: none for a text it leaves to toml++.
std::optional<nlohmann::json> read_simple_toml(std::string_view text);

}  // namespace base
