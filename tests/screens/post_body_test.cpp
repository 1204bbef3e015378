/*
 * Checks how a post's rendered HTML is split into pieces around its pictures, and that the page
 * uses this to avoid sending unchanged pictures again. The first test works on plain strings, the
 * second on a headless page with real files.
 */
#include "src/screens/blog/post_body.h"

#include <algorithm>

#include "tests/screens/fixture.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;

// A top-level element that holds a picture becomes a piece of its own, whole: `details` isn't cut
// at its inner picture. Tags inside an attribute or a comment don't count, and an element left
// open keeps everything after it.
TEST(CutAroundPictures, NeverCutsInsideAnElement) {
  EXPECT_THAT(
      cut_around_pictures("<h1>A</h1>\n<p>b<br>\nc</p>\n<hr />\n"
                          "<p><img src=\"a.png\" alt=\"x\n<p>\" /></p>\n"
                          "<details>\n<p>d</p>\n<img src=\"b.png\">\n</details>\n"
                          "<!--\n<img src=\"c.png\">\n--></div>\n<p>e</p>\n"),
      ElementsAre("<h1>A</h1>\n<p>b<br>\nc</p>\n<hr>\n", "<p><img src=\"a.png\" alt=\"x\n&lt;p&gt;\"></p>\n",
                  "<details>\n<p>d</p>\n<img src=\"b.png\">\n</details>\n", "</div>\n<p>e</p>\n"));
  EXPECT_THAT(cut_around_pictures("<div>\n<img src=\"a.png\">\nopen"),
              ElementsAre("<div>\n<img src=\"a.png\">\nopen"));
}

TEST(PostBody, SendsAPictureAgainOnlyWhenItChanged) {
  const Path site = test::make_folder("site", {{"l'été.png", "one"}});
  const std::string picture = "\n\n![](l'été.png)\n\n";
  const webui::Signal<std::string> text(picture + "After" + picture);
  webui::HeadlessHost page([=] { return post_body(text.read(), {site / "post.md", site}); });
  const auto pictures_sent = [&] {
    // Taking the edits also clears them, so each call counts only the pictures sent since the one
    // before.
    return std::ranges::count_if(
        page.take_edits(), [](const webui::Edit& edit) { return edit.value.contains("data:image/png"); });
  };
  EXPECT_EQ(pictures_sent(), 2);

  // Both pictures move down by a paragraph, yet neither may be sent again.
  text.set("Before" + picture + "After, `a < b` &amp; more" + picture);
  EXPECT_EQ(pictures_sent(), 0);
  EXPECT_THAT(page.texts("p"), ElementsAre("Before", "", "After, a < b & more", ""));

  // Same name, new bytes: the picture has to be read again, not reused by its path.
  test::write(site / "l'été.png", "another");
  text.set(picture);
  EXPECT_EQ(page.find("img").attribute("src"), "data:image/png;base64,YW5vdGhlcg==");
}

}  // namespace
}  // namespace inkharbour
