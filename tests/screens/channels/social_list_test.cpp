/*
 * Drives the list of posts in a network's tab: its sections and rows, the form that marks a post
 * as posted, and deletion. Posts are written as files into the site and the window is worked
 * through its page. The results are then read from the page, from the app's selection cell and
 * from the disk. Several tests change files behind the window's back, and advancing the page's
 * time lets it notice them.
 */
#include "tests/screens/channels/channel_fixture.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class SocialListTest : public ChannelTest {
 protected:
  // Set before the test body runs, so the date that the form fills in is known: 09:05:30 becomes
  // 09:05.
  SocialListTest() { test::set_clock("2025-03-04T09:05:30"); }
  std::vector<std::string> sections() { return page->texts(".section-label"); }
  webui::Element date_field() { return page->find(".posted-at"); }
};

TEST_F(SocialListTest, ListsOneLanguageWithDatesAndMedia) {
  // The capital extension still counts as a video.
  put_post("tiktok/queue/a.md", "topic: Clip\ndate: 2025-03-04T09:05\nmedia: [clip.MP4]");
  put_post("tiktok/queue/b.md", "topic: Bare\ndate: soon");
  put_post("tiktok/published/c.md", "topic: Out\ndate: 2025-03-01\nmedia: [a.mp4, b.mp4]");
  put_post("linkedin/queue/d.md", "topic: Words");
  test::must(plan_schedule_network_post(site, Network::tiktok, "en", "a.md", "2025-03-05T10:00"));

  open_tab("tiktok");
  EXPECT_THAT(sections(), ElementsAre("Queue (2)", "Posted (1)"));
  // The texts run together because the media label sits inside the date element. The scheduled
  // time is an entry of its own beside the post's date, and a date that can't be read, "soon", is
  // shown as written.
  EXPECT_THAT(page->texts(".post-item-date"), ElementsAre("2025-03-04 09:05🎞 video", "⏱ Mar 5, 10:00",
                                                          "soonno media", "2025-03-01🖼 2"));
  EXPECT_FALSE(row("Out").has("button"));
  EXPECT_FALSE(page->has(".empty-hint"));

  // The last tab of the left panel is another language, for which no posts were written.
  page->find_all(".panel-left .tab").back().click();
  EXPECT_THAT(sections(), ElementsAre("Queue (0)", "Posted (0)"));
  EXPECT_THAT(page->find(".empty-hint").text(), StartsWith("No TikTok posts yet"));

  open_tab("linkedin");
  // A LinkedIn post can do without media, so its row lacks the "no media" that the TikTok row
  // shows.
  EXPECT_FALSE(row("Words").has(".post-item-media"));
  row("Words").press("Enter");
  EXPECT_EQ(app.selected_network_post.peek()->topic, "Words");
}

TEST_F(SocialListTest, MarkingAsPostedRecordsTheMomentAndTheAddress) {
  put_post("x/queue/a.md", "topic: Launch");
  show("x", "Launch");
  press("Mark as posted…");
  EXPECT_EQ(date_field().value(), "2025-03-04 09:05");
  const auto form = [&] { return page->texts(".mark-posted .field-error"); };
  EXPECT_THAT(form(), IsEmpty());
  // Empty, without minutes, and day first: each blocks saving and brings up the hint.
  for (const char* unread : {"", "2025-03-03 18", "03.03.2025 18:30"}) {
    date_field().fill(unread);
    EXPECT_TRUE(page->find(".mark-posted .btn-publish").disabled()) << unread;
    EXPECT_THAT(form(), ElementsAre("Write it as 2026-12-29 07:41 (year-month-day hours:minutes)")) << unread;
  }
  date_field().fill("");
  date_field().type("2025-03-03 18:30");  // key by key, as a person types
  EXPECT_THAT(form(), IsEmpty());
  page->find(".posted-url").fill("  https://x.com/ann/1 ");
  press("Save");

  EXPECT_THAT(sections(), ElementsAre("Queue (0)", "Posted (1)"));
  // The post's file has moved from queue to published, and the selection has to follow it there.
  EXPECT_TRUE(row("Launch").has_class("selected"));
  EXPECT_EQ(preview().find(".status-badge.published").text(), "published");
  // What is typed with a space is stored with a "T", and the address loses the spaces around it.
  EXPECT_EQ(app.selected_network_post.peek()->date, "2025-03-03T18:30");
  EXPECT_EQ(app.selected_network_post.peek()->url, "https://x.com/ann/1");
}

TEST_F(SocialListTest, ARefusedMarkKeepsTheFormAndNeverSelectsTheRow) {
  put_post("x/queue/a.md", "topic: Launch");
  // A plain file in the folder's place makes the move fail.
  test::write(file("x/published"), "a file where the folder should be");
  open_tab("x");
  press("Mark as posted…");
  // A click inside the form must not reach the row around it, which would select the post; the
  // last check of this test depends on that.
  page->find(".posted-url").click();
  page->find(".posted-url").fill("x.com/ann/1");
  press("Save");
  EXPECT_EQ(page->find(".mark-posted .status-msg").text(),
            file("x/queue/a.md").string() + ": Not a directory");

  press("Cancel");
  // Cancel drops the error but keeps the typed address for the next time the form is opened.
  EXPECT_FALSE(page->has(".status-msg"));
  press("Mark as posted…");
  EXPECT_EQ(page->find(".posted-url").value(), "x.com/ann/1");

  std::filesystem::remove(file("x/published"));
  press("Save");
  EXPECT_THAT(test::read(file("x/published/a.md")), testing::Not(HasSubstr("url")));
  EXPECT_EQ(app.selected_network_post.peek(), std::nullopt);
}

TEST_F(SocialListTest, AnOpenFormStaysWithItsPostWhenTheListChanges) {
  put_post("x/queue/a.md", "topic: Launch\ndate: 2025-03-01");
  open_tab("x");
  press("Mark as posted…");
  // A new post can shift the rows, so the form has to belong to its post and not to a position in
  // the list.
  put_post("x/queue/b.md", "topic: Newer\ndate: 2025-03-02");
  page->advance(std::chrono::seconds(2));
  EXPECT_TRUE(row("Launch").has(".mark-posted"));
  EXPECT_FALSE(row("Newer").has(".mark-posted"));
}

TEST_F(SocialListTest, DeletingTakesTheMediaAndTheSelectionAlongOrSaysWhyNot) {
  put_post("x/queue/a.md", "topic: Launch\nmedia: [a.png]");
  put_post("x/queue/b.md", "topic: Gone");
  test::write(file("x/queue/a.png"), "");
  show("x", "Launch");

  // The page's time is not advanced, so the row is still there to be clicked although its file is
  // gone.
  std::filesystem::remove(file("x/queue/b.md"));
  row("Gone").find(".btn-delete").click();
  EXPECT_THAT(row("Gone").find(".status-msg").text(), StartsWith("Couldn't delete: "));
  EXPECT_TRUE(row("Launch").has_class("selected"));

  // Where the Trash cannot take them, the post and its media stay in the site.
  test::write(test::sandbox() / "home/.local/share/Trash", "");
  // Trash is a plain file now, so nothing can be moved into it. The fallback folder repeats the
  // path within the site, which keeps posts of the same name from different networks apart.
  row("Launch").find(".btn-delete").click();
  EXPECT_THAT(test::files_in(file("x")), IsEmpty());
  EXPECT_FALSE(page->has(".post-item"));
  EXPECT_EQ(app.selected_network_post.peek(), std::nullopt);
  const Path deleted = site / ".inkharbour/deleted/content/en/x/queue";
  EXPECT_THAT(test::files_in(deleted), ElementsAre("a.md", "a.png"));
  EXPECT_EQ(page->find(".list-foot .notice-text").text(),
            "Moved “Launch” to the site's .inkharbour/deleted/, as the Trash could not take it.");
  EXPECT_FALSE(page->has(".floating-notice"));
  page->find_text("Blog", ".hearth-tab").click();
  EXPECT_FALSE(page->has(".list-notice")) << "the X tab's notice is no news on the blog's";
}

}  // namespace
}  // namespace inkharbour
