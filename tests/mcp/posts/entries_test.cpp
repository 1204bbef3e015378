#include <gtest/gtest.h>

#include "base/json.h"
#include "src/mcp/post_entries.h"

namespace test {
namespace {

using base::Json;
using inkharbour::NetworkPost;
using inkharbour::Post;
using inkharbour::PostMoment;
using inkharbour::SitePosts;
using inkharbour::mcp::Place;

/// What the lists write of a queue, and what they would write of each record's Json value.
template <class Record>
std::pair<std::string, std::string> written_and_made(const SitePosts& posts, const std::vector<Record>& records,
                                                     inkharbour::mcp::PostKind kind) {
  base::QuotedJsonWriter written;
  written.begin_array();
  inkharbour::mcp::write_post_entries(written, std::make_shared<const SitePosts>(posts), "en", kind, Place::queue);
  written.end_array();
  base::QuotedJsonWriter made;
  made.begin_array();
  for (const auto& record : records) made.value(inkharbour::mcp::post_entry_json(record));
  made.end_array();
  return {std::move(written).take().inside(), std::move(made).take().inside()};
}

// Each entry of a queue is written straight from its record: byte for byte what its Json value writes.
TEST(PostEntries, AreWrittenAsTheirJsonValuesWouldBe) {
  const std::string body_file = "---\ntitle: x\n---\n\nThree words here.\n";
  std::vector<Post> blog{
      {.filename = "plain.md", .title = "Plain", .status = "draft", .draft = true, .content = body_file},
      {.filename = "odd \"name\"\\.md",
       .title = "Quotes \" and \\ and \t tabs \x01 and é ✓ 😀",
       .description = "</script> & <b>",
       .date = "2026-03-01T09:30",
       .status = "review",
       .draft = true,
       .tags = {"sea", "", "moon \"x\""},
       .content = "no front matter at all",
       .social = inkharbour::SocialPosts{},
       .publish_at = "2099-01-01T08:00",
       .moment = PostMoment{.date = {}, .time = std::chrono::hours(9) + std::chrono::minutes(30)},
       .stage = inkharbour::Stage::review,
       .problem = "Its front matter can't be read: line 2."},
      {.filename = "dated.md", .title = "", .date = "2026-01-02", .status = "published", .draft = false,
       .moment = PostMoment{}},
  };
  SitePosts posts;
  for (const auto& post : blog) posts.blog["en"].queue.push_back(post);

  std::vector<NetworkPost> network{
      {.network = inkharbour::Network::x, .filename = "hello.md", .topic = "Hello", .status = "draft",
       .body = "  Hello, wave ✓  \n", .media = {"wave.png", "b \"c\".jpg"}},
      {.network = inkharbour::Network::x, .filename = "bare.md", .topic = "", .status = "", .date = "2026-03-02",
       .publish_at = "2026-04-01T10:00",
       .moment = PostMoment{.date = {}, .time = std::chrono::hours(18)},
       .problem = "It isn't UTF-8 text."},
  };
  for (const auto& post : network) posts.social[inkharbour::Network::x]["en"].queue.push_back(post);

  const auto [blog_written, blog_made] = written_and_made(posts, blog, std::nullopt);
  EXPECT_EQ(blog_written, blog_made);
  const auto [network_written, network_made] = written_and_made(posts, network, inkharbour::Network::x);
  EXPECT_EQ(network_written, network_made);
  // And the entries are what an assistant is told.
  const auto quoted = base::parse_json("\"" + blog_written + "\"");
  ASSERT_TRUE(quoted && quoted->is_string());
  const auto entries = base::parse_json(quoted->get_ref<const std::string&>());
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0]["words"], 3);
  EXPECT_EQ((*entries)[1]["time"], "09:30");
  EXPECT_EQ((*entries)[2]["stage"], nullptr);
}

}  // namespace
}  // namespace test
