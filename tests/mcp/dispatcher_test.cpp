// A tool that the table says writes changes the site and mirrors it into the library; one that reads does
// neither. Every tool of the table is called, so that a new one cannot be left out.

#include <map>

#include "base/text.h"
#include "hearthframe/src/library/store.h"
#include "src/mcp/tool_list.h"
#include "src/site/app_config.h"
#include "tests/mcp/site_test.h"
#include "tests/support/fake_gateway.h"

namespace hearthframe {

inline void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.name; }

}  // namespace hearthframe

namespace test {
namespace {

using base::Json;
using hearthframe::Tool;
using hearthframe::ToolAccess;

constexpr auto kModelReply = R"({"title": "Slack water", "summary": "Between tides.",
 "clips": [{"start": 0, "end": 20, "quote": "The moon pulls", "hook": "Moon", "caption": "Pull"}],
 "slides": ["One"], "linkedin": {"text": "Long take", "hashtags": []},
 "x": "Short take", "instagram": "Swipe", "blog": {"title": "Slack water", "body": "## Moon\n"}})";

/// Arguments with which each tool succeeds on the fixture site; `project` and `lang` are added.
const std::map<std::string_view, std::string> kSucceedingCalls = {
    {"project", "{}"},
    {"list_posts", "{}"},
    {"get_post", R"({"filename": "neap.md"})"},
    {"post_now", R"({"filename": "hello.md", "kind": "x"})"},
    {"queue_post", R"({"title": "Slack water", "summary": "Between tides.", "body": "The sea waits."})"},
    {"update_post", R"({"filename": "neap.md", "body": "The sea rests longer."})"},
    {"set_social", R"({"filename": "neap.md", "linkedin": "On neap tides, again"})"},
    {"publish_post", R"({"filename": "neap.md"})"},
    {"schedule_post", R"({"filename": "neap.md", "stage": "review"})"},
    {"crosspost_post", R"({"filename": "spring.md", "target": "wordpress"})"},
    {"delete_post", R"({"filename": "rough/index.md"})"},
    {"set_date", R"({"filename": "spring.md", "date": "2026-02-02"})"},
    {"queue_linkedin", R"({"body": "Low water"})"},
    {"queue_x", R"({"body": "Low water"})"},
    {"queue_instagram", R"({"body": "Low water"})"},
    {"queue_tiktok", R"({"body": "Low water"})"},
    {"repurpose", R"({"media": "{recording}", "transcript": "The moon pulls"})"},
};

class McpTool : public McpSiteTest, public testing::WithParamInterface<Tool> {
 protected:
  /// Whether the library holds the site's posts: dusk.md is one that no tool here changes.
  static bool site_mirrored() {
    return std::ranges::any_of(hearthframe::library::load_library_items(),
                               [](const auto& item) { return item.id.ends_with("::en::dusk.md"); });
  }
};

TEST_P(McpTool, ChangesTheSiteAndMirrorsItExactlyWhenItWrites) {
  const Tool& tool = GetParam();
  const auto call = kSucceedingCalls.find(tool.name);
  ASSERT_NE(call, kSucceedingCalls.end()) << "give " << tool.name << " arguments that succeed";

  // What crosspost_post and repurpose reach: a blog to copy to, and the model.
  FakeServer blog;
  blog.on("POST", "/wp-json/wp/v2/posts", Reply{201, R"({"id": 7, "link": "https://w.example/?p=7"})"});
  must(inkharbour::save_app_config(
      {.crosspost = {.wordpress_url = blog.url(), .wordpress_user = "ann", .wordpress_password = "abcdefgh"}}));
  FakeGateway gateway;
  gateway.reply_with({kModelReply});
  const auto recording = make_folder("in", {{"talk.mp4", ""}}) / "talk.mp4";

  const auto before = snapshot();
  ASSERT_FALSE(site_mirrored());
  must(site.call(tool.name, json(base::replace_all(call->second, "{recording}", recording.string()))));
  const bool writes = tool.access == ToolAccess::writes;
  EXPECT_EQ(snapshot() != before, writes) << "whether it changed the site";
  EXPECT_EQ(site_mirrored(), writes) << "whether it mirrored the site";
}

INSTANTIATE_TEST_SUITE_P(EveryTool, McpTool, testing::ValuesIn(inkharbour::mcp::tool_list()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(McpToolTable, EveryCallOfTheTestIsATool) {
  for (const auto& [name, arguments] : kSucceedingCalls) {
    EXPECT_TRUE(hearthframe::find_tool(inkharbour::mcp::tool_list(), name)) << name;
  }
}

}  // namespace
}  // namespace test
