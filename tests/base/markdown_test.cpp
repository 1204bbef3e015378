#include "base/markdown.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(Markdown, HasTablesAndStrikethrough) {
  EXPECT_EQ(render_markdown("~~old~~ *new*"), "<p><del>old</del> <em>new</em></p>\n");
  EXPECT_THAT(render_markdown("| a | b |\n|---|---|\n| 1 | 2 |\n"),
              testing::AllOf(testing::StartsWith("<table>"), testing::HasSubstr("<td>2</td>")));
}

TEST(Markdown, IsOtherwisePlainCommonMark) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"- [x] done", "<ul>\n<li>[x] done</li>\n</ul>\n"},
      {"\"so\" -- www.example.com[^1]", "<p>&quot;so&quot; -- www.example.com[^1]</p>\n"},
      {"# Title {#id}", "<h1>Title {#id}</h1>\n"},
      {"<iframe src=\"x\"></iframe>", "<iframe src=\"x\"></iframe>\n"},
      {"a\xFFz", "<p>a\uFFFDz</p>\n"},
  };
  for (const auto& [markdown, html] : cases) EXPECT_EQ(render_markdown(markdown), html);
}

}  // namespace
}  // namespace base
