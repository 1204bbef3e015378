#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Rewrites a draft, or sets the media of a network post, be it queued or posted.
ToolOutcome update_post(const Json& arguments);
/// Deletes a draft with what belongs to it.
ToolOutcome delete_post(const Json& arguments);

}  // namespace inkharbour::mcp
