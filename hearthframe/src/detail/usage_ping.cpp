#include "hearthframe/src/detail/usage_ping.h"

#include <chrono>

#include "base/encoding.h"
#include "base/json.h"
#include "hearthframe/src/http.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/service_addresses.h"
#include "platform/environment.h"

namespace hearthframe {

base::Json usage_ping_body(const UsageBatch& batch, uint64_t sent_at) {
  base::Json events = base::Json::array();
  for (const UsageLine& line : batch.lines) {
    base::Json event{{"av", line.av}, {"l", line.l}, {"n", line.n}, {"t", line.t}};
    if (!line.p.empty()) event["p"] = line.p;
    events.push_back(std::move(event));
  }
  const AppIdentity* app = registered_app();
  return {{"app", app ? app->id : ""},
          {"arch", platform::machine_architecture()},
          {"events", std::move(events)},
          {"install_id", batch.install_id},
          {"os", "linux"},
          {"sent_at", utc_timestamp(sent_at)},
          {"v", 1}};
}

std::string usage_ping_request_url(const std::string& ping_url, const UsageBatch& batch, uint64_t sent_at) {
  return add_to_query(ping_url,
                      "b=" + base::base64_url_encode(base::compact_json(usage_ping_body(batch, sent_at))));
}

bool send_usage_batch(const UsageBatch& batch, uint64_t sent_at) {
  using namespace std::chrono_literals;
  const std::string ping_url = usage_ping_url();
  if (!is_secure_service_url(ping_url)) return false;
  return net_get(usage_ping_request_url(ping_url, batch, sent_at), "telemetry", 2s, Redirects::secure)
      .has_value();
}

}  // namespace hearthframe
