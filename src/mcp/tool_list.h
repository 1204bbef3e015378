#pragma once

#include "base/json.h"

namespace inkharbour::mcp {

/// The program's entries of tools/list, the same for every site. The descriptions carry its working rules
/// to the assistant. The schemas only inform: each tool checks its own arguments.
base::Json tool_list();

}  // namespace inkharbour::mcp
