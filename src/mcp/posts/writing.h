#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Adds a blog draft; its body and teasers are given or written by the model.
ToolOutcome queue_post(const Json& arguments);
/// Sets a blog post's teasers, or has the model write both.
ToolOutcome set_social(const Json& arguments);

}  // namespace inkharbour::mcp
