// Front matter of a kind Inkharbour can't read, such as Eleventy's ---js: listed with a problem, never
// changed or published.

#include "tests/mcp/site_test.h"

namespace test {
namespace {

using testing::HasSubstr;

TEST(ForeignFrontMatter, APostInJavaScriptIsListedWithAProblemAndNeverChangedOrPublished) {
  // The same text serves as a published post and as a draft, so each tool can be tried on the kind
  // of post it works on.
  const std::string text = "---js\n{\n  title: \"Moon\",\n  date: \"2026-01-05\"\n}\n---\nThe moon rises.\n";
  const McpSite site{make_folder("site", {{"eleventy.config.js", "export default function () {}\n"},
                                          {"posts/moon.md", text},
                                          {"posts/sun.md", "---\ntitle: Sun\n---\nWarm.\n"},
                                          {".inkharbour/drafts/posts/tide.md", text}})};
  const auto before = files_in(site.folder);
  const std::string problem =
      "Its front matter can't be read: it is JavaScript (---js), a kind of front matter Inkharbour can't read.";
  // The refusals are matched by this part alone, while `problem` has to match as a whole.
  const auto refusal = HasSubstr("a kind of front matter Inkharbour can't read");

  const auto listed = must(site.call("list_posts"))["posts"]["en"];
  // Searches the answer as JSON text, which works because the sentence has no character that JSON
  // escapes.
  EXPECT_THAT(listed.dump(), HasSubstr("\"problem\":\"" + problem + "\""));
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"moon.md","where":"published"})"))["problem"], problem);
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"tide.md"})"))["problem"], problem);

  // Each of these calls is otherwise complete, so the front matter is what stops it.
  EXPECT_THAT(error_of(site.call("publish_post", R"({"filename":"tide.md","force":true})")), refusal);
  EXPECT_THAT(error_of(site.call("set_date", R"({"filename":"moon.md","date":"2026-02-01"})")), refusal);
  EXPECT_THAT(error_of(site.call("update_post", R"({"filename":"tide.md","body":"Other words."})")), refusal);
  // Compared byte for byte: a refusal that came after a partial rewrite, or after the front matter
  // was put into another form, would show here.
  EXPECT_EQ(read(site.folder / "posts/moon.md"), text);
  EXPECT_EQ(read(site.folder / ".inkharbour/drafts/posts/tide.md"), text);
}

}  // namespace
}  // namespace test
