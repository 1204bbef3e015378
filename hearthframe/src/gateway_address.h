#pragma once

#include <string>

namespace hearthframe {

/// Where the maker's AI gateway is: ZURO_BASE_URL or the default. It runs up to and including "/v1"
/// and has no trailing slash.
std::string gateway_base_url();

}  // namespace hearthframe
