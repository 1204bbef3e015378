// Front matter of a kind Inkharbour can't read, such as Eleventy's ---js: listed with a problem, never
// changed or published.

#include "tests/mcp/site_test.h"

namespace test {
namespace {

using testing::HasSubstr;

TEST(ForeignFrontMatter, APostInJavaScriptIsListedWithAProblemAndNeverChangedOrPublished) {
  const std::string text = "---js\n{\n  title: \"Moon\",\n  date: \"2026-01-05\"\n}\n---\nThe moon rises.\n";
  const McpSite site{make_folder("site", {{"eleventy.config.js", "export default function () {}\n"},
                                          {"posts/moon.md", text},
                                          {"posts/sun.md", "---\ntitle: Sun\n---\nWarm.\n"}})};
  const std::string problem =
      "Its front matter can't be read: it is JavaScript (---js), a kind of front matter Inkharbour can't read.";

  // A draft, on a site that flags its drafts, so that nothing publishes it unseen.
  const auto queue = must(site.call("list_posts"))["posts"]["en"]["queue"];
  ASSERT_EQ(queue.size(), 1u) << queue.dump();
  EXPECT_EQ(queue[0]["filename"], "moon.md");
  EXPECT_EQ(queue[0]["problem"], problem);
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"moon.md"})"))["problem"], problem);

  EXPECT_THAT(error_of(site.call("publish_post", R"({"filename":"moon.md","force":true})")),
              HasSubstr("a kind of front matter Inkharbour can't read"));
  EXPECT_THAT(error_of(site.call("set_date", R"({"filename":"moon.md","date":"2026-02-01"})")),
              HasSubstr("a kind of front matter Inkharbour can't read"));
  EXPECT_THAT(error_of(site.call("update_post", R"({"filename":"moon.md","body":"Other words."})")),
              HasSubstr("a kind of front matter Inkharbour can't read"));
  EXPECT_EQ(read(site.folder / "posts/moon.md"), text);
}

}  // namespace
}  // namespace test
