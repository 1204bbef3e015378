/*
 * Feeds single JSON-RPC lines to the server core, for an app that has one tool of its own and no
 * library. A message gives either a finished reply line or a tool call for the caller to run, and
 * the loop joins the two over streams.
 */
#include "hearthframe/src/mcp.h"

#include <gmock/gmock.h>

#include <sstream>

namespace hearthframe {
namespace {

using base::Json;

constexpr Tool kOwnTools[] = {{"own", [] { return ToolSchema{"Its own."}; },
                                [](const Json&) -> ToolOutcome { return Json(true); }, ToolAccess::reads}};

constexpr McpServerInfo kPlainApp{.name = "app", .version = "1", .instructions = "Be brief.", .tools = kOwnTools};

// Works only for messages answered at once: std::get throws if the core hands back a tool call
// instead.
Json result_of(std::string_view line) {
  return base::parse_json(std::get<McpReply>(handle_mcp_message(kPlainApp, line)).line).value().at("result");
}

TEST(McpCore, LeavesTheLibraryOutUnlessAskedTo) {
  EXPECT_EQ(result_of(R"({"id":1,"method":"initialize"})")["instructions"], "Be brief.");
  EXPECT_EQ(result_of(R"({"id":1,"method":"tools/list"})")["tools"],
            Json::parse(R"([{"name": "own", "description": "Its own.",
                             "inputSchema": {"type": "object", "properties": {}}}])"));
  const auto action =
      handle_mcp_message(kPlainApp, R"({"id":1,"method":"tools/call","params":{"name":"list_media"}})");
  // The app's own list doesn't name this tool, yet the call isn't answered here but passed on to
  // whoever runs the tools.
  EXPECT_TRUE(std::holds_alternative<ToolCall>(action));
}

TEST(McpCore, AToolsErrorComesWithItsCauses) {
  std::istringstream in(R"({"id":1,"method":"tools/call"})");
  std::ostringstream out;
  // The failure goes out as an ordinary result marked isError, with the added context in front of
  // the cause.
  mcp_server_loop(
      kPlainApp, [](const ToolCall&) { return fail(Error{"disk full"}.context("a.md")); }, in, out);
  EXPECT_THAT(out.str(),
              testing::HasSubstr(R"({"content":[{"text":"a.md: disk full","type":"text"}],"isError":true})"));
}

}  // namespace
}  // namespace hearthframe
