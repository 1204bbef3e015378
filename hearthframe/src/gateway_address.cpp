#include "hearthframe/src/gateway_address.h"

#include "base/text.h"
#include "platform/environment.h"

namespace hearthframe {

std::string gateway_base_url() {
  const auto setting = platform::env_or("ZURO_BASE_URL", "https://zuro.tovelund.example/v1");
  return std::string(base::trim_end(base::trim(setting), "/"));
}

}  // namespace hearthframe
