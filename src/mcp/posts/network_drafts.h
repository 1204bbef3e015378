#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Queues a post that the assistant or the model wrote, or with `published_at` records it as posted.
/// A post that breaks the network's rules is saved all the same, with advice in the answer's `note`.
ToolOutcome queue_network_post(const Json& arguments, Network network);

/// The tools queue_linkedin, queue_x, queue_instagram and queue_tiktok.
template <Network network>
ToolOutcome queue_on(const Json& arguments) {
  return queue_network_post(arguments, network);
}

}  // namespace inkharbour::mcp
