#pragma once

// Where the maker's services are. No address ends in a slash.

#include <string>
#include <string_view>

namespace hearthframe {

/// The AI gateway, up to and including "/v1": ZURO_BASE_URL or the default.
std::string gateway_base_url();
/// The maker's web site: TOVELUND_SITE_URL or the default.
std::string maker_site_url();
/// Where usage statistics go: TOVELUND_PING_URL, else the maker's site with "/ping".
std::string usage_ping_url();

/// `url` with `pair` (key=value) added to its query, after "&" when it has one and "?" otherwise.
std::string add_to_query(std::string_view url, std::string_view pair);

/// Whether hearthframe may talk to the maker at this address unseen: https, or plain http to a loopback
/// address of this computer (where fakes of the maker's site run).
bool is_secure_service_url(std::string_view url);

}  // namespace hearthframe
