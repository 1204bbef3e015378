#include "tests/mcp/site_test.h"
#include "tests/support/program.h"

namespace test {
namespace {

using base::Json;
using SdkClient = McpSiteTest;

TEST_F(SdkClient, ConnectsListsTheToolsAndPublishesAPost) {
  const Json draft = {{"project", site.folder}, {"lang", "en"}, {"filename", "neap.md"}};
  Json calls;
  for (const char* tool : {"project", "list_posts", "publish_post", "publish_post"}) {
    calls.push_back({{"name", tool}, {"arguments", draft}});
  }
  calls.push_back({{"name", "list_media"}, {"arguments", {{"query", "neap"}, {"status", "published"}}}});

  const auto run = must(platform::run_program({"node", SDK_CLIENT_SCRIPT, program_path(), calls.dump()}));
  ASSERT_TRUE(run.succeeded()) << run.err << "\n(scripts/install-deps installs the client)";
  auto seen = json(run.out);
  EXPECT_EQ(seen["server"]["name"], "inkharbour");
  EXPECT_EQ(seen["tools"], mcp_request("tools/list")["tools"]);

  const auto text = [&](size_t call) -> std::string { return seen["results"][call]["content"][0]["text"]; };
  EXPECT_EQ(json(text(0))["site_name"], "Tide Notes");
  EXPECT_EQ(json(text(1))["posts"]["en"]["queue"].size(), 2u);
  EXPECT_EQ(json(text(2))["published"], en("blog/neap.md"));
  EXPECT_EQ(text(3), "no draft neap.md in en");
  EXPECT_EQ(seen["results"][3]["isError"], true);
  EXPECT_THAT(text(4), testing::HasSubstr("Neap tides"));
}

}  // namespace
}  // namespace test
