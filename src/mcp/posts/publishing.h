#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Publishes a blog draft that passes its checks, or records a network draft as posted.
ToolOutcome publish_post(const Json& arguments);
/// What posting a network draft by hand takes. Changes nothing.
ToolOutcome post_now(const Json& arguments);

}  // namespace inkharbour::mcp
