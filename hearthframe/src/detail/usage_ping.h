#pragma once

// Sending stored usage events to the maker: one GET per batch, the events packed into its query.

#include <cstdint>
#include <string>

#include "base/json_fwd.h"
#include "hearthframe/src/detail/usage_statistics.h"

namespace hearthframe {

/// What the maker receives of one batch.
base::Json usage_ping_body(const UsageBatch& batch, uint64_t sent_at);
/// `ping_url` with the body in its query key `b`, as base64url.
std::string usage_ping_request_url(const std::string& ping_url, const UsageBatch& batch, uint64_t sent_at);
/// Sends one batch; true when the maker took it. It blocks.
bool send_usage_batch(const UsageBatch& batch, uint64_t sent_at);

}  // namespace hearthframe
