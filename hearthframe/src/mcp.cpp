#include "hearthframe/src/mcp.h"

#include <fmt/format.h>

#include <algorithm>
#include <istream>
#include <ostream>

#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/library/mcp_tools.h"
#include "hearthframe/src/mcp_schema.h"
#include "platform/memory.h"

namespace hearthframe {
namespace {

using base::Json;

constexpr std::string_view kProtocolVersion = "2025-06-18";
constexpr std::string_view kOldestVersion = "2024-11-05";
constexpr std::string_view kVersionWithBatches = "2025-03-26";
constexpr size_t kMaxNesting = 127;
constexpr int kParseError = -32700;
constexpr int kMethodNotFound = -32601;

McpReply rpc_result_response(const Json& id, Json result) {
  return {base::compact_json(Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}})};
}

McpReply rpc_error_response(const Json& id, int code, std::string_view message) {
  return {base::compact_json(Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}})};
}

/// Answers run to megabytes: the answer's text is taken as it was written, and goes out as it stands.
McpReply tool_result_response(const ToolCall& call, ToolOutcome&& outcome) {
  // The members in the byte order of their keys, as every object is written.
  McpReply reply{.line = R"({"id":)" + base::compact_json(call.id) +
                         R"(,"jsonrpc":"2.0","result":{"content":[{"text":")"};
  if (!outcome) {
    reply.answer = base::quoted_text(outcome.error().full());
  } else if (auto* written = std::get_if<base::QuotedJson>(&*outcome)) {
    reply.answer = std::move(*written).take();
  } else {
    reply.answer = base::quoted_json(std::get<Json>(*outcome)).take();
  }
  reply.rest = outcome ? R"(","type":"text"}],"isError":false}})" : R"(","type":"text"}],"isError":true}})";
  return reply;
}

/// The version agreed on: the client's own when we speak it, else ours, which it may take or hang up on.
///
/// 2025-03-26 is the one version with JSON-RPC batches. The server answers one message a line and
/// keeps nothing between lines, so it does not offer that version rather than half speak it: batches
/// (arrays) stay unanswered as in every other version. A client that asks for 2025-03-26 gets
/// 2024-11-05, the version before, which the clients of 2025-03-26 speak too; what we send is the same
/// in both (no batches, no tool annotations).
std::string_view agreed_version(const Json& params) {
  const auto requested = base::text_member(params, "protocolVersion");
  if (requested == kOldestVersion || requested == kVersionWithBatches) return kOldestVersion;
  return kProtocolVersion;
}

Json initialize_result(const McpServerInfo& info, const Json& params) {
  std::string instructions(info.instructions);
  if (info.library_tools) instructions += fmt::format(" {}", library::library_instructions());
  return {
      {"protocolVersion", agreed_version(params)},
      {"capabilities", {{"tools", Json::object()}}},
      {"serverInfo", {{"name", info.name}, {"version", info.version}}},
      {"instructions", instructions},
  };
}

Json tool_entry(const Tool& tool) {
  auto [description, arguments, required] = tool.schema();
  return {{"name", tool.name},
          {"description", std::move(description)},
          {"inputSchema", schema::object(std::move(arguments), required)}};
}

Json tools_list_result(const McpServerInfo& info) {
  auto tools = Json::array();
  for (const auto& tool : info.tools) tools.push_back(tool_entry(tool));
  if (info.library_tools) {
    for (const auto& tool : library::library_tools()) tools.push_back(tool_entry(tool));
  }
  return {{"tools", std::move(tools)}};
}

McpAction route_tool_call(const McpServerInfo& info, const Json& id, const Json& params) {
  ToolCall call{id, base::text_member(params, "name").value_or(""), base::member(params, "arguments")};
  if (info.library_tools) {
    if (auto outcome = library::call_library_tool(call.name, call.arguments)) {
      return tool_result_response(call, *std::move(outcome));
    }
  }
  return call;
}

void write_rpc_line(std::ostream& out, const McpReply& reply) {
  for (const auto* part : {&reply.line, &reply.answer, &reply.rest}) {
    out.write(part->data(), static_cast<std::streamsize>(part->size()));
  }
  out.put('\n');
  out.flush();
  out.clear();
}

}  // namespace

const Tool* find_tool(std::span<const Tool> tools, std::string_view name) {
  const auto tool = std::ranges::find(tools, name, &Tool::name);
  return tool == tools.end() ? nullptr : &*tool;
}

McpAction handle_mcp_message(const McpServerInfo& info, std::string_view line) {
  if (base::is_blank(line)) return {};
  const auto message = base::parse_json(line, kMaxNesting);
  if (!message) return rpc_error_response(nullptr, kParseError, "not JSON");
  // A notification, or an answer to a request, which we never send: neither is answered.
  if (!message->contains("id")) return {};
  if (!message->contains("method") && (message->contains("result") || message->contains("error"))) return {};

  const Json& id = base::member(*message, "id");
  const Json& params = base::member(*message, "params");
  const auto method = base::text_member(*message, "method").value_or("");
  if (method == "ping") return rpc_result_response(id, Json::object());
  if (method == "initialize") return rpc_result_response(id, initialize_result(info, params));
  if (method == "tools/list") return rpc_result_response(id, tools_list_result(info));
  if (method == "tools/call") return route_tool_call(info, id, params);
  return rpc_error_response(id, kMethodNotFound, "no method " + method);
}

void mcp_server_loop(const McpServerInfo& info, const ToolHandler& handle_tool_call, std::istream& in,
                     std::ostream& out) {
  // Answers of megabytes, one after another: their memory is kept for the next rather than mapped anew.
  platform::keep_freed_memory();
  // The CR of a CRLF can stay: it is white space to the JSON reader.
  for (std::string line; std::getline(in, line) && base::is_valid_utf8(line);) {
    const auto action = handle_mcp_message(info, line);
    if (const auto* reply = std::get_if<McpReply>(&action)) {
      write_rpc_line(out, *reply);
    } else if (const auto* call = std::get_if<ToolCall>(&action)) {
      write_rpc_line(out, tool_result_response(*call, handle_tool_call(*call)));
    }
  }
}

}  // namespace hearthframe
