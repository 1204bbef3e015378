#pragma once

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

/// The posts of one kind: every draft, and the published ones a page at a time.
ToolOutcome list_posts(const Json& arguments);
/// One post in full, with its teasers and checks.
ToolOutcome get_post(const Json& arguments);

}  // namespace inkharbour::mcp
