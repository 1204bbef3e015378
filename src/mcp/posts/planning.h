#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// Sets a draft's stage and publish time in the plan.
ToolOutcome schedule_post(const Json& arguments);
/// Sets the date in a post's front matter.
ToolOutcome set_date(const Json& arguments);

}  // namespace inkharbour::mcp
