#pragma once

// The part of the Model Context Protocol that a tool server needs: JSON-RPC 2.0, one message a line,
// with the methods initialize, ping, tools/list and tools/call. It keeps nothing between messages.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"
#include "base/result.h"

namespace hearthframe {

/// What an application tells the protocol core about itself.
struct McpServerInfo {
  std::string_view name;
  std::string_view version;
  std::string_view instructions;
  base::Json (*tools)() = nullptr;  ///< Gives the array of the application's tools.
  bool library_tools = false;       ///< Offer the media library's tools after the application's own.
};

struct ToolCall {
  base::Json id;
  std::string name;
  base::Json arguments;  ///< As they came, of any type; null when absent.
};

/// What a tool answers: a value, or for a long answer put together from pieces kept between calls, the
/// value written as it goes into the answer line.
using ToolAnswer = std::variant<base::Json, base::QuotedJson>;
/// A tool's answer. An error reaches the assistant as its message followed by its causes.
using ToolOutcome = Result<ToolAnswer>;
using ToolHandler = std::function<ToolOutcome(const ToolCall&)>;

struct McpReply {
  std::string line;  ///< Compact JSON, without its line end.
};

/// What a line asks for: nothing, a finished reply, or a call of one of the application's tools.
using McpAction = std::variant<std::monostate, McpReply, ToolCall>;

/// Never fails: a problem becomes an error reply, or no reply. Runs the library's tools itself.
McpAction handle_mcp_message(const McpServerInfo& info, std::string_view line);

/// Answers one message at a time, in order, until `in` ends or carries bytes that are not UTF-8.
/// An answer that cannot be written is lost, and the loop goes on.
void mcp_server_loop(const McpServerInfo& info, const ToolHandler& handle_tool_call, std::istream& in,
                     std::ostream& out);

}  // namespace hearthframe
