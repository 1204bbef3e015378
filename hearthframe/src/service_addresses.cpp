#include "hearthframe/src/service_addresses.h"

#include "base/text.h"
#include "platform/environment.h"

namespace hearthframe {
namespace {

std::string address_setting(const char* variable, const char* fallback) {
  return std::string(base::trim_end(base::trim(platform::env_or(variable, fallback)), "/"));
}

}  // namespace

std::string gateway_base_url() {
  return address_setting("ZURO_BASE_URL", "https://zuro.tovelund.example/v1");
}

std::string maker_site_url() { return address_setting("TOVELUND_SITE_URL", "https://tovelund.example"); }

}  // namespace hearthframe
