#pragma once

// What tools/list says of each of the library's tools, for their table in mcp_tools.cpp.

#include "hearthframe/src/mcp.h"

namespace hearthframe::library::schemas {

ToolSchema list_media();
ToolSchema get_media();
ToolSchema calendar();
ToolSchema plan_media();
ToolSchema fulfil_plan();
ToolSchema set_media_status();
ToolSchema set_media_tags();
ToolSchema set_media_notes();
ToolSchema add_media();

}  // namespace hearthframe::library::schemas
