#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Where an assistant starts: the site's settings and post counts, the model, and the other known sites.
ToolOutcome project(const Json& arguments);

}  // namespace inkharbour::mcp
