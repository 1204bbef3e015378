#pragma once

// The library's own MCP tools, which any of the maker's apps can offer beside its own.

#include <optional>
#include <span>
#include <string_view>

#include "base/json_fwd.h"
#include "base/result.h"
#include "hearthframe/src/mcp.h"

namespace hearthframe::library {

/// What an assistant is told about the tools when it connects.
std::string_view library_instructions();

/// The library's tools, in the order tools/list gives them.
std::span<const Tool> library_tools();

/// The tool's answer or error (shown in full); none when `name` is not one of the library's tools.
std::optional<ToolOutcome> call_library_tool(std::string_view name, const base::Json& arguments);

}  // namespace hearthframe::library
