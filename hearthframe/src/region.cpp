/*
 * Asks the gateway for its regions and keeps the ids of those out of service. A failed request, a
 * reply that isn't JSON and a reply without a list all end in an empty result, so callers cannot
 * tell them from a gateway with every region up.
 */
#include "hearthframe/src/region.h"

#include <algorithm>

#include "base/json.h"
#include "base/text.h"
#include "hearthframe/src/http.h"
#include "hearthframe/src/service_addresses.h"

namespace hearthframe {
namespace {

std::vector<std::string> unavailable_region_ids(const base::Json& entries) {
  std::vector<std::string> ids;
  for (const auto& entry : entries) {
    // Only a literal false marks a region as out; null or the text "false" does not. An entry that
    // is out but has no text as its id is passed over.
    if (base::member(entry, "available") != base::Json(false)) continue;
    if (auto id = base::text_member(entry, "id")) ids.push_back(*std::move(id));
  }
  return ids;
}

}  // namespace

std::optional<Region> region_by_id(std::string_view id) {
  const auto* found = std::ranges::find(kRegions, base::trim(id), &Region::id);
  if (found == kRegions.end()) return std::nullopt;
  return *found;
}

std::vector<std::string> parse_regions_reply(std::string_view body) {
  const auto reply = base::parse_json(body);
  if (!reply) return {};
  const auto& entries = base::member(*reply, "regions");
  if (!entries.is_array()) return {};
  return unavailable_region_ids(entries);
}

std::vector<std::string> query_unavailable_regions() {
  const auto body = net_get(gateway_base_url() + "/regions", "regions", std::chrono::seconds(10));
  return parse_regions_reply(body.value_or(""));
}

}  // namespace hearthframe
