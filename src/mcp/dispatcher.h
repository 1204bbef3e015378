#pragma once

#include "hearthframe/src/mcp.h"

namespace inkharbour::mcp {

/// Runs the program's tool of that name from tool_list. After one that writes and succeeds, the site's
/// posts are mirrored into the media library, so the assistant's next call finds them there.
hearthframe::ToolOutcome handle_tool_call(const hearthframe::ToolCall& call);

}  // namespace inkharbour::mcp
