#pragma once

// Where the maker's services are. No address ends in a slash.

#include <string>

namespace hearthframe {

/// The AI gateway, up to and including "/v1": ZURO_BASE_URL or the default.
std::string gateway_base_url();
/// The maker's web site: TOVELUND_SITE_URL or the default.
std::string maker_site_url();

}  // namespace hearthframe
