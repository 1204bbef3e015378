/*
 * Checks how the two teasers of a post are written as JSON and read back, and the path of the file
 * for them.
 */
#include "src/posts/teasers.h"

#include "tests/support/results.h"

namespace inkharbour {
namespace {

TEST(Teasers, TheFileIsFourLinesAndReadsBack) {
  const SocialPosts teasers{"Say \"é\"\nnow", ""};
  const auto text = write_social_posts_json(teasers);
  EXPECT_EQ(text, "{\n  \"linkedin\": \"Say \\\"é\\\"\\nnow\",\n  \"twitter\": \"\"\n}");
  EXPECT_EQ(test::must(read_social_posts_json(text)), teasers);
  EXPECT_EQ(teaser_path("blog/post.fr.md"), "blog/post.fr.social.json");
}

// An array of two strings reads like the object, in the order linkedin, twitter; a null or absent
// value fails.
TEST(Teasers, BothAreRequired) {
  EXPECT_EQ(test::must(read_social_posts_json(R"(["a", "b"])")), (SocialPosts{"a", "b"}));
  for (auto text : {R"({"linkedin": "a"})", R"({"linkedin": "a", "twitter": null})", R"(["a"])"}) {
    EXPECT_FALSE(read_social_posts_json(text)) << text;
  }
}

}  // namespace
}  // namespace inkharbour
