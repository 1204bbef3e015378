#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Turns a recording's transcript into drafts with one model call, and lists them.
ToolOutcome repurpose(const Json& arguments);

}  // namespace inkharbour::mcp
