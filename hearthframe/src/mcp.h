#pragma once

// The part of the Model Context Protocol that a tool server needs: JSON-RPC 2.0, one message a line,
// with the methods initialize, ping, tools/list and tools/call. It keeps nothing between messages.

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace hearthframe {

/// What a tool answers: a value, or for a long answer put together from pieces kept between calls, the
/// value written as it goes into the answer line.
using ToolAnswer = std::variant<base::Json, base::QuotedJson>;
/// A tool's answer. An error reaches the assistant as its message followed by its causes.
using ToolOutcome = Result<ToolAnswer>;

/// Whether a tool may change what it works on. An application may follow a change up, as Inkharbour
/// mirrors the site into the library; a tool that only reads is never followed up.
enum class ToolAccess { reads, writes };

/// What tools/list says of a tool besides its name. The schemas only inform: each tool checks its own
/// arguments.
struct ToolSchema {
  std::string description;
  base::Json::object_t arguments;  ///< Each argument's name and schema.
  std::vector<std::string_view> required;
};

/// A tool as the table of an application, or of the library, declares it: tools/list lists a table's tools
/// in its order, and tools/call runs them from the same entry.
struct Tool {
  std::string_view name;
  ToolSchema (*schema)();
  ToolOutcome (*run)(const base::Json& arguments);
  ToolAccess access;
};

/// The tool of that name, exactly as written, or null.
const Tool* find_tool(std::span<const Tool> tools, std::string_view name);

/// What an application tells the protocol core about itself.
struct McpServerInfo {
  std::string_view name;
  std::string_view version;
  std::string_view instructions;
  std::span<const Tool> tools;  ///< The application's own, which the ToolHandler runs.
  bool library_tools = false;   ///< Offer the media library's tools after the application's own.
};

struct ToolCall {
  base::Json id;
  std::string name;
  base::Json arguments;  ///< As they came, of any type; null when absent.
};

using ToolHandler = std::function<ToolOutcome(const ToolCall&)>;

/// The line is `line`, `answer` and `rest` in a row, without its line end. A tool's answer, which may run
/// to megabytes, is written out as it was made rather than copied into one line with the rest.
struct McpReply {
  std::string line;  ///< Compact JSON, or the start of it up to a tool's answer.
  std::string answer;
  std::string rest;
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
