/*
 * Shows a button with a price for each region, and hints about the chosen one below them. A task
 * started with the section asks the gateway for its models and puts the answer, good or bad, into
 * a signal; until then the prices are placeholders. A click only writes the region's id into the
 * caller's signal, so saving it is left to the caller.
 */
#include "src/screens/settings/model_section.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "hearthframe/src/region.h"
#include "hearthframe/src/ui/regions.h"
#include "src/screens/settings/fields.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;
using namespace settings_ui;
using hearthframe::Region;

constexpr int kTokensPerPost = 3000;
constexpr std::string_view kComingSoon = "Coming soon";

/// None until the gateway has answered.
using GatewayStatus = std::optional<Result<std::vector<GatewayModel>>>;

Task<> gateway_status_task(Signal<GatewayStatus> status) {
  auto models = AWAIT(blocking(query_gateway_status));
  status.set(std::move(models));
}

std::string price_note(std::string_view region_id, bool has_access_key, const GatewayStatus& status) {
  // The order matters: without a key the answer says nothing useful, and `status` may be
  // dereferenced only once it holds an answer, and that answer's list only if it isn't an error.
  if (!has_access_key) return "no access key";
  if (!status) return "…";
  if (!*status) return "price unknown";
  const auto& models = **status;
  const auto model = std::ranges::find(models, region_id, &GatewayModel::id);
  return model == models.end() ? "not offered" : credits_estimate(*model);
}

Node region_button(const Signal<std::string>& choice, const Region& region, bool available,
                   std::string_view price) {
  // An owned copy of the id, for the click listener to keep. A chosen id that matches no region
  // leaves every button inactive.
  const std::string region_id(region.id);
  return button(
      cls("region", hearthframe::region_by_id(choice.read()) == region ? "active" : ""), disabled(!available),
      available ? title(fmt::format("zuro, in {}", region.name)) : title(kComingSoon),
      on_click([=] { choice.set(region_id); }), component(hearthframe::RegionFlag, {region_id}),
      span(cls("region-label"), region.name), span(cls("region-note"), available ? price : kComingSoon));
}

Node model_hints(const Region& region, bool has_access_key, const GatewayStatus& status) {
  if (!has_access_key) {
    return hint("The gateway access key is missing: set ", code("ZURO_API_KEY"),
                " in the environment or in a .env file, then start the program again.");
  }
  return fragment(
      hint(fmt::format("zuro runs the model in its {} region. Which model runs there is zuro's choice. "
                       "A post is about {} tokens; a translation is two calls.",
                       region.name, kTokensPerPost)),
      status && !*status ? hint(status->error().full()) : nothing);
}

}  // namespace

std::string credits_estimate(const GatewayModel& model) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  const double multiplier = model.multiplier > 0 ? model.multiplier : 0;
  const double cost = std::ceil(multiplier * kTokensPerPost / std::max<double>(model.tokens_per_credit, 1));
  // A multiplier of 0.5 at 1000 tokens per credit gives 0.5 * 3000 / 1000 = 1.5, rounded up to 2
  // credits. A zero, negative or NaN multiplier counts as 0 and ends as 1 credit. The comparison
  // comes before the conversion because a double too large for int64_t can't be converted; such a
  // cost becomes kMost.
  const int64_t credits = cost < static_cast<double>(kMost) ? std::max<int64_t>(cost, 1) : kMost;
  return fmt::format("≈ {} {} a post", credits, credits == 1 ? "credit" : "credits");
}

Node ModelSection(const Signal<std::string>& region) {
  const auto gateway_status = use_signal<GatewayStatus>();
  use_task(gateway_status_task, gateway_status);
  const auto unavailable_regions = hearthframe::use_regions();
  const bool has_access_key = gateway_access_key().has_value();
  const GatewayStatus& status = gateway_status.read();

  Node buttons = each(hearthframe::kRegions, [&](const Region& offered) {
    const bool available = std::ranges::count(unavailable_regions.read(), offered.id) == 0;
    return region_button(region, offered, available, price_note(offered.id, has_access_key, status));
  });
  // Empty when the stored id names no known region; the hints are then left out.
  const auto chosen = hearthframe::region_by_id(region.read());
  return fragment(
      field("Model", div(cls("region-row"), std::move(buttons))),
      chosen ? div(cls("settings-field"), model_hints(*chosen, has_access_key, status)) : nothing);
}

}  // namespace inkharbour
