/*
 * Checks how a post's Markdown is shown: its HTML is cut into blocks, and the page keeps or
 * replaces each block by itself. A signal holds the text; setting it renders the view again, and
 * the edits gathered by the headless page tell what was sent. Because take_edits also empties that
 * record, the first rendering has to be drained before the edits of a change can be counted.
 */
#include "src/screens/blog/post_body.h"

#include <algorithm>

#include "tests/screens/fixture.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;

// Cuts fall between top-level elements, so a newline or a tag within a paragraph, a details
// element or an attribute starts no new block. The pieces come back normalized: the hr loses its
// slash, the tag inside alt is escaped, and the comment goes together with the picture in it. A
// stray closing div becomes a piece of its own.
TEST(CutIntoBlocks, NeverCutsInsideAnElement) {
  EXPECT_THAT(
      cut_into_blocks("<h1>A</h1>\n<p>b<br>\nc</p>\n<hr />\n"
                      "<p><img src=\"a.png\" alt=\"x\n<p>\" /></p>\n"
                      "<details>\n<p>d</p>\n<img src=\"b.png\">\n</details>\n"
                      "<!--\n<img src=\"c.png\">\n--></div>\n<p>e</p>\n"),
      ElementsAre("<h1>A</h1>\n", "<p>b<br>\nc</p>\n", "<hr>\n",
                  "<p><img src=\"a.png\" alt=\"x\n&lt;p&gt;\"></p>\n",
                  "<details>\n<p>d</p>\n<img src=\"b.png\">\n</details>\n", "</div>\n", "<p>e</p>\n"));
  // The div is never closed, so the rest of the input stays in one block.
  EXPECT_THAT(cut_into_blocks("<div>\n<img src=\"a.png\">\nopen"),
              ElementsAre("<div>\n<img src=\"a.png\">\nopen"));
}

TEST(PostBody, AKeystrokeSendsOnlyItsParagraph) {
  const webui::Signal<std::string> text("# Log\n\nFirst day.\n\nSecond day.\n\nFirst day.\n");
  webui::HeadlessHost page([=] { return post_body(text.read(), {"/site/post.md", "/site"}); });
  page.take_edits();

  text.set("# Log\n\nFirst day.\n\nSecond days.\n\nFirst day.\n");
  const auto edits = page.take_edits();
  const auto sent = [&](std::string_view html) {
    return std::ranges::count_if(edits, [&](const webui::Edit& edit) { return edit.value.contains(html); });
  };
  // “First day.” stands both before and after the changed paragraph, so a count of 0 for it shows
  // that the pieces below a change are kept too.
  EXPECT_EQ(sent("Second days."), 1);
  EXPECT_EQ(sent("First day."), 0);
  EXPECT_EQ(sent("Log"), 0);
  EXPECT_THAT(page.texts(".body-piece"),
              ElementsAre("Log\n", "First day.\n", "Second days.\n", "First day.\n"));

  text.set("First day.\n\nSecond days.\n");
  EXPECT_THAT(page.texts(".body-piece"), ElementsAre("First day.\n", "Second days.\n"));
}

TEST(PostBody, SendsAPictureAgainOnlyWhenItChanged) {
  const Path site = test::make_folder("site", {{"l'été.png", "one"}});
  const std::string picture = "\n\n![](l'été.png)\n\n";
  const webui::Signal<std::string> text(picture + "After" + picture);
  webui::HeadlessHost page([=] { return post_body(text.read(), {site / "post.md", site}); });
  const auto pictures_sent = [&] {
    return std::ranges::count_if(
        page.take_edits(), [](const webui::Edit& edit) { return edit.value.contains("data:image/png"); });
  };
  // One edit for each of the two places, though both name the same file.
  EXPECT_EQ(pictures_sent(), 2);

  // The new first paragraph moves both pictures down, and still neither is sent again. Their
  // paragraphs hold no text, hence the empty strings.
  text.set("Before" + picture + "After, `a < b` &amp; more" + picture);
  EXPECT_EQ(pictures_sent(), 0);
  EXPECT_THAT(page.texts("p"), ElementsAre("Before", "", "After, a < b & more", ""));

  // The name stays and the bytes change, so a picture can't be reused by its path alone.
  test::write(site / "l'été.png", "another");
  text.set(picture);
  EXPECT_EQ(page.find("img").attribute("src"), "data:image/png;base64,YW5vdGhlcg==");
}

TEST(PostBody, ShowsAShortcodeAsAPlaceholderThatNamesIt) {
  webui::HeadlessHost page([] {
    return post_body("---\ntitle: T\n---\nA video:\n\n{{< bilibili \"BV1d4411N7zD\" >}}\n\n`{{< x >}}`\n",
                     {"/site/post.md", "/site"});
  });
  EXPECT_THAT(page.texts(".shortcode"), ElementsAre("bilibili"));
  EXPECT_EQ(page.find(".shortcode").attribute("title"), "{{< bilibili \"BV1d4411N7zD\" >}}");
  EXPECT_EQ(page.find("code").text(), "{{< x >}}");
}

TEST(PostBody, ALongPostIsShownAgainOnceTheTypingPauses) {
  const std::string long_text(kLongPostText, 'a');
  const webui::Signal<std::string> text("Short.");
  webui::HeadlessHost page([=] {
    return webui::component(PostBody, {text.read(), {"/site/post.md", "/site"}});
  });
  text.set("Short, and typed at once.");
  EXPECT_EQ(page.find("p").text(), "Short, and typed at once.");

  text.set(long_text + "b");
  page.advance(kLongPostPause / 2);
  EXPECT_EQ(page.find("p").text(), "Short, and typed at once.");
  // This change starts the pause afresh. After the next half, a whole pause has passed since the
  // first long text but half of one since this, so the old text stays until the third half.
  text.set(long_text + "bc");
  page.advance(kLongPostPause / 2);
  EXPECT_EQ(page.find("p").text(), "Short, and typed at once.");
  page.advance(kLongPostPause / 2);
  EXPECT_EQ(page.find("p").text(), long_text + "bc");

  text.set("Short again.");
  EXPECT_EQ(page.find("p").text(), "Short again.");
  // A whole pause later the short text still stands: no earlier long text comes back over it.
  page.advance(kLongPostPause);
  EXPECT_EQ(page.find("p").text(), "Short again.");
}

}  // namespace
}  // namespace inkharbour
