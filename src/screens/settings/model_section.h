#pragma once

#include <string>

#include "src/api/gateway.h"
#include "webui/node.h"
#include "webui/signal.h"

namespace inkharbour {

/// The choice of the gateway's region. Asks the gateway for its prices once, when it is first shown.
webui::Node ModelSection(const webui::Signal<std::string>& region);

/// What one post costs in that region, such as "≈ 3 credits a post".
std::string credits_estimate(const GatewayModel& model);

}  // namespace inkharbour
