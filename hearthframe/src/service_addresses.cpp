/*
 * Works out the service addresses and judges which may be used unseen. An address comes from an
 * environment variable or a default and loses its closing slashes; the ping address builds on the
 * site's, so moving the site moves it too. The judge passes https at once and plain http only for
 * a loopback host.
 */
#include "hearthframe/src/service_addresses.h"

#include "base/text.h"
#include "base/web_address.h"
#include "platform/environment.h"

namespace hearthframe {
namespace {

std::string address_setting(const char* variable, const std::string& fallback) {
  return std::string(base::trim_end(base::trim(platform::env_or(variable, fallback)), "/"));
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  const auto parts = base::split(host, ".");
  if (parts.size() != 4 || parts[0] != "127") return false;
  for (std::string_view part : parts) {
    const auto number = base::parse_integer<unsigned>(part);
    if (part.empty() || !base::is_ascii_digit(part[0]) || !number || *number > 255) return false;
  }
  return true;
}

}  // namespace

std::string gateway_base_url() {
  return address_setting("ZURO_BASE_URL", "https://zuro.tovelund.example/v1");
}

std::string maker_site_url() { return address_setting("TOVELUND_SITE_URL", "https://tovelund.example"); }

std::string usage_ping_url() { return address_setting("TOVELUND_PING_URL", maker_site_url() + "/ping"); }

std::string add_to_query(std::string_view url, std::string_view pair) {
  return std::string(url) + (url.contains('?') ? "&" : "?") + std::string(pair);
}

bool is_secure_service_url(std::string_view url) {
  if (base::is_https_address(url)) return true;
  if (!base::is_web_address(url)) return false;
  // Kept in a named string because `authority` is a view into it; lower case lets "LOCALHOST"
  // match.
  const std::string rest = base::ascii_lower(url.substr(base::web_scheme_length(url)));
  std::string_view authority = std::string_view(rest).substr(0, rest.find_first_of("/?#"));
  // user@host would hide another host behind the loopback one; nobody needs it here.
  if (authority.contains('@')) return false;
  if (authority.starts_with('[')) {
    // An IPv6 host has colons of its own, so it ends at its bracket: "[::1]:8080" gives "[::1]".
    // Without a closing bracket npos + 1 is 0, which leaves an empty host that is refused.
    authority = authority.substr(0, authority.find(']') + 1);
  } else {
    authority = authority.substr(0, authority.find(':'));
  }
  return is_loopback_host(authority);
}

}  // namespace hearthframe
