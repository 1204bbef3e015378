// What the program holds as secrets stays in it: the site's commands, and whatever else it starts, run
// without them.

#include "base/json.h"
#include "platform/files.h"
#include "platform/process.h"
#include "src/posts/plan.h"
#include "tests/support/program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;
using testing::HasSubstr;
using testing::Not;

TEST(ChildEnvironment, TheGatewayKeyFromDotenvReachesNoSiteCommand) {
  const Path site = test::make_folder(
      "site", {{".env", "ZURO_API_KEY=zk-from-dotenv\nSITE_TOKEN=tk-from-dotenv\n"},
               {"inkharbour.yaml", "preset: inkharbour\npublish_command: env > envdump.txt\n"},
               {"content/en/queue/a.md", "---\ntitle: A\nstatus: draft\n---\nSome text.\n"}});
  const base::Json call{{"jsonrpc", "2.0"},
                        {"id", 1},
                        {"method", "tools/call"},
                        {"params",
                         {{"name", "publish_post"},
                          {"arguments", {{"project", site.string()}, {"lang", "en"}, {"filename", "a.md"}}}}}};
  test::write(test::sandbox() / "input", base::compact_json(call) + "\n");
  // Started in the site, as an assistant starts the server there.
  const auto run = must(platform::run_program(
      {"/bin/sh", "-c", R"(exec "$@" <"$0")", test::sandbox() / "input", test::program_path(), "mcp"}, site));
  ASSERT_TRUE(platform::path_exists(site / "envdump.txt")) << run.out << run.err;
  const std::string dump = test::read(site / "envdump.txt");
  EXPECT_THAT(dump, HasSubstr("PATH="));
  EXPECT_THAT(dump, Not(HasSubstr("zk-from-dotenv")));
  EXPECT_THAT(dump, Not(HasSubstr("tk-from-dotenv")));
}

}  // namespace
}  // namespace inkharbour
