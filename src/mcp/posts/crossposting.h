#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Copies a published post to another blog, or updates its earlier copy there.
ToolOutcome crosspost_post(const Json& arguments);

}  // namespace inkharbour::mcp
