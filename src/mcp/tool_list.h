#pragma once

#include <span>

#include "hearthframe/src/mcp.h"

namespace inkharbour::mcp {

/// The program's tools, the same for every site, in the order tools/list gives them: each with its
/// schema, the function that serves it and whether it may change the site. The descriptions carry the
/// program's working rules to the assistant. The schemas only inform: each tool checks its own arguments.
std::span<const hearthframe::Tool> tool_list();

}  // namespace inkharbour::mcp
