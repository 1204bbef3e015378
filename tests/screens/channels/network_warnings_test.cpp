/*
 * Checks the warnings given for a network post's text and media, and the advice on a picture's
 * pixel size. The post is described by a path in the sandbox's queue folder, and pictures are
 * written into that folder, so media names are looked up beside the post. Lists of warnings are
 * matched whole and in order, so a further message fails a test as surely as a lost one.
 */
#include "src/screens/channels/warnings.h"
#include "tests/screens/channels/channel_fixture.h"

namespace inkharbour {
namespace {

using enum Network;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// No post.md is written in these tests: text and media come from the arguments, and the path tells
// where the media lie.
std::vector<std::string> warnings(Network network, std::string body, std::vector<std::string> media = {}) {
  return network_post_warnings(
      {.network = network, .path = test::sandbox() / "queue/post.md", .body = body, .media = media});
}

// The bytes are a PNG header whatever the name's extension, which is enough for the size to be
// read.
void put_picture(std::string_view name, uint32_t width, uint32_t height) {
  test::write(test::sandbox() / "queue" / name, png_header(width, height));
}

TEST(NetworkWarnings, LinksHashtagsAndTheNumberOfMedia) {
  const std::string link = "See https://example.org";
  EXPECT_THAT(warnings(tiktok, link),
              ElementsAre(StartsWith("TikTok needs a photo"), StartsWith("Links in a TikTok")));
  EXPECT_THAT(warnings(linkedin, link), IsEmpty());
  EXPECT_THAT(warnings(linkedin, link, {"a.png"}), ElementsAre(StartsWith("LinkedIn won't show")));
  EXPECT_THAT(warnings(x, link + " #a #b #c #d #e #f", {"a.png"}), IsEmpty());

  // Five hashtags and ten files are the last numbers that pass; one more of each gives both
  // messages, hashtags first.
  EXPECT_THAT(warnings(instagram, "#a #b #c #d #e", std::vector<std::string>(10, "a.mp4")), IsEmpty());
  EXPECT_THAT(
      warnings(instagram, "#a #b #c #d #e #f", std::vector<std::string>(11, "a.mp4")),
      ElementsAre(HasSubstr("at most 5 hashtags in a post or reel; this has 6."), EndsWith("stop at 10.")));
}

TEST(NetworkWarnings, AdviceOnAPicturesSize) {
  // An empty last field means no advice. Instagram's cases sit at the edges of its shapes:
  // 1920×1000 (1.92) passes and 1921×1000 is cropped, while 1000×1250 has a good shape but too few
  // pixels.
  const std::tuple<Network, uint32_t, uint32_t, std::string> cases[] = {
      {linkedin, 1080, 1080, ""},
      {linkedin, 1200, 627, ""},
      {linkedin, 1079, 1079, "a.png is 1079×1079, small for LinkedIn"},
      {x, 600, 1080, ""},
      {x, 800, 450, "a.png is 800×450, small for X"},
      {instagram, 1580, 2000, ""},
      {instagram, 1920, 1000, ""},
      {instagram, 1921, 1000, "Instagram crops"},
      {instagram, 1080, 1920, "Instagram crops"},
      {instagram, 1000, 1250, "may look soft"},
      {tiktok, 1080, 1800, ""},
      {tiktok, 720, 1280, "may look soft"},
      {tiktok, 1920, 1080, "fills the screen"}};
  for (const auto& [network, width, height, part] : cases) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    put_picture("a.png", width, height);
    const auto advice = media_size_advice(test::sandbox() / "queue/post.md", network, "a.png");
    // Needed beside the text check, since every string contains the empty one.
    EXPECT_EQ(advice.has_value(), !part.empty());
    EXPECT_THAT(advice.value_or(""), HasSubstr(part));
  }
}

TEST(NetworkWarnings, OneMessageCoversAllSmallImagesBesideThePost) {
  put_picture("big.png", 2000, 2000);
  for (const char* name : {"a.webp", "b.png", "c.JPG", "d.gif", "../outside.png"})
    put_picture(name, 800, 800);
  // The first small picture is named and the rest are counted: b.png, then c.JPG and d.gif make "2
  // more". The webp, the file outside the folder and the missing one are neither named nor
  // counted.
  EXPECT_THAT(
      warnings(linkedin, "", {"big.png", "a.webp", "../outside.png", "gone.png", "b.png", "c.JPG", "d.gif"}),
      ElementsAre(testing::AllOf(StartsWith("b.png is 800×800"), EndsWith("work. (2 more like it.)"))));
}

}  // namespace
}  // namespace inkharbour
