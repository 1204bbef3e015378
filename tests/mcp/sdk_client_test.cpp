/*
 * Runs the real server program under a Node script built on the MCP SDK, to show that a client
 * other than these tests' own understands it. The first test makes ordinary tool calls; the others
 * send raw messages and look at what comes back. Calls and messages go to the script as one JSON
 * argument, and the results return as JSON on its standard output, in the order sent.
 */
#include "tests/mcp/site_test.h"
#include "tests/support/program.h"

namespace test {
namespace {

using base::Json;
using SdkClient = McpSiteTest;

TEST_F(SdkClient, ConnectsListsTheToolsAndPublishesAPost) {
  // The same arguments go to tools that need fewer of them; project and list_posts still answer
  // normally with the extra ones.
  const Json draft = {{"project", site.folder}, {"lang", "en"}, {"filename", "neap.md"}};
  Json calls;
  // The order matters: the posts are listed while both drafts are still queued, and the second
  // publish_post finds the draft already gone.
  for (const char* tool : {"project", "list_posts", "publish_post", "publish_post"}) {
    calls.push_back({{"name", tool}, {"arguments", draft}});
  }
  // Comes last because the post enters the media library through the publishing before it.
  calls.push_back({{"name", "list_media"}, {"arguments", {{"query", "neap"}, {"status", "published"}}}});

  const auto run = must(platform::run_program({"node", SDK_CLIENT_SCRIPT, program_path(), calls.dump()}));
  ASSERT_TRUE(run.succeeded()) << run.err << "\n(scripts/install-deps installs the client)";
  auto seen = json(run.out);
  EXPECT_EQ(seen["server"]["name"], "inkharbour");
  // What the SDK passes on must equal what the server sends when asked directly, so no tool or
  // schema field is lost on the way.
  EXPECT_EQ(seen["tools"], mcp_request("tools/list")["tools"]);

  const auto text = [&](size_t call) -> std::string { return seen["results"][call]["content"][0]["text"]; };
  EXPECT_EQ(json(text(0))["site_name"], "Tide Notes");
  EXPECT_EQ(json(text(1))["posts"]["en"]["queue"].size(), 2u);
  EXPECT_EQ(json(text(2))["published"], en("blog/neap.md"));
  EXPECT_EQ(text(3), "no draft neap.md in en");
  // A tool that fails still gives a result, marked isError, and not a protocol error.
  EXPECT_EQ(seen["results"][3]["isError"], true);
  EXPECT_THAT(text(4), testing::HasSubstr("Neap tides"));
}

/// What the server answers to these messages, as the SDK reads it, and the versions the SDK speaks.
Json raw_exchange(const Json& messages) {
  // The script needs the separate --raw argument to send messages as they are, including ones an
  // SDK client would not build itself.
  const auto run =
      must(platform::run_program({"node", SDK_CLIENT_SCRIPT, program_path(), "--raw", messages.dump()}));
  EXPECT_TRUE(run.succeeded()) << run.err;
  return json(run.out);
}

// A complete initialize request; id and version may be any JSON so that a test can tell the
// answers apart.
Json initialize(const Json& id, const Json& version) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", "initialize"},
          {"params",
           {{"protocolVersion", version}, {"capabilities", Json::object()}, {"clientInfo", {{"name", "t"}, {"version", "1"}}}}}};
}

TEST(SdkClientEdges, EveryVersionAgreedOnIsOneTheServerSpeaksAndTheClientKnows) {
  const std::pair<std::string, std::string> versions[] = {
      {"2025-06-18", "2025-06-18"}, {"2024-11-05", "2024-11-05"}, {"2025-03-26", "2024-11-05"},
      {"2025-11-25", "2025-06-18"}, {"1999-01-01", "2025-06-18"}, {"1.0", "2025-06-18"},
      {"", "2025-06-18"},
  };
  Json messages = Json::array();
  // The version asked for doubles as the id, so each answer can be matched to its question.
  for (const auto& [asked, _] : versions) messages.push_back(initialize(asked, asked));
  const auto seen = raw_exchange(messages);
  ASSERT_EQ(seen["received"].size(), std::size(versions));
  for (size_t i = 0; i < std::size(versions); ++i) {
    const auto& [asked, agreed] = versions[i];
    EXPECT_EQ(seen["received"][i]["id"], asked);
    EXPECT_EQ(seen["received"][i]["result"]["protocolVersion"], agreed) << asked;
    // Agreeing on a version the SDK does not know would make it drop the connection, so the answer
    // must be in its own list as well.
    EXPECT_THAT(seen["supported"], testing::Contains(agreed));
  }
}

TEST(SdkClientEdges, BatchesAndResponsesGetNoAnswer) {
  const Json ping = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}};
  // Six messages, two answers: to initialize and to the last ping. That ping shows that the
  // batches and the stray responses before it did not stop the server. The first message asks for
  // the version that allows batches and is given an older one.
  const Json messages = {
      initialize(0, "2025-03-26"),
      Json::array({ping, ping}),
      Json::array(),
      {{"jsonrpc", "2.0"}, {"id", 27}, {"result", Json::object()}},
      {{"jsonrpc", "2.0"}, {"id", 28}, {"error", {{"code", -32601}, {"message", "no"}}}},
      ping,
  };
  const auto seen = raw_exchange(messages);
  ASSERT_EQ(seen["received"].size(), 2u) << seen["received"];
  EXPECT_EQ(seen["received"][0]["result"]["protocolVersion"], "2024-11-05");
  EXPECT_EQ(seen["received"][1], json(R"({"id":1,"jsonrpc":"2.0","result":{}})"));
}

}  // namespace
}  // namespace test
