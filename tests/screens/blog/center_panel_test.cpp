/*
 * Drives the centre panel of the blog screen through a page with no real window: typing, switching
 * language or post, saving by hand and generating. The fixture launches on a site with English and
 * French folders and one French post in the queue, and a fake gateway answers in place of the
 * model. Jobs can be held back to look at the page while one runs. The last test follows text that
 * is not yet a post through leaving and relaunching, by way of one file in the app's data folder.
 */
#include "src/screens/blog/center_panel.h"

#include "platform/files.h"
#include "src/site/app_config.h"
#include "tests/screens/fixture.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class Center : public ScreenTest {
 protected:
  // The site and the gateway are declared further down but are still built before this body runs,
  // so the launch can use them.
  Center() { launch_on(site); }

  void fill(const std::string& title, const std::string& summary) {
    page->find(".form input").fill(title);
    page->find(".form textarea").fill(summary);
  }
  // These look the element up anew on each call, so a test sees the page as it is after its last
  // change.
  webui::Element generate() { return page->find(".btn-generate"); }
  webui::Element by_hand() { return page->find_text("or write it yourself"); }
  std::string mode() { return page->find(".mode-tabs .active").text(); }
  std::string status() { return page->find(".panel-center .status-msg").text(); }
  void select_french_post() {
    // The selection is set in the app's state instead of by a click, so the page has to settle
    // before it is looked at.
    app.selected_post.set(blog_posts_for_lang(app.posts.peek(), "fr").queue.at(0));
    page->settle();
  }

  test::FakeGateway gateway;
  Path site = make_site(
      {{"fr/queue/lune.md", yaml_post("title: Lune")}},
      {.content_paths = ContentPaths{{{"en", {"en/queue", "en/blog"}}, {"fr", {"fr/queue", "fr/blog"}}}}});
};

TEST_F(Center, TheButtonsNeedTheirTexts) {
  const struct {
    const char *title, *summary;
    bool can_generate, can_write;
  } cases[] = {
      {"", "s", false, false}, {"  ", "s", true, false}, {"t", "", false, true}, {"t", " ", true, true}};
  // Generating needs both fields not to be empty, but takes blanks: two blanks and "s" will do.
  // Writing by hand needs a title with something in it, and no summary.
  for (const auto& [title, summary, can_generate, can_write] : cases) {
    fill(title, summary);
    EXPECT_EQ(!generate().disabled(), can_generate) << title << '|' << summary;
    EXPECT_EQ(!by_hand().disabled(), can_write) << title << '|' << summary;
  }
}

TEST_F(Center, FollowsTheSelectionAndKeepsTheForm) {
  EXPECT_TRUE(page->find_text("Edit selected").disabled());
  fill("Tides", "Why");
  select_french_post();
  EXPECT_EQ(mode(), "Edit selected");
  EXPECT_FALSE(page->has(".btn-generate"));

  page->find_text("+ New post").click();
  EXPECT_EQ(mode(), "+ New post");
  EXPECT_TRUE(page->has(".preview-empty"));
  EXPECT_EQ(page->find(".form input").value(), "Tides");
  // The form took on the language of the selected post, while the title typed before is still
  // there.
  EXPECT_EQ(page->find(".form .tab.active").text(), "FR");

  select_french_post();
  // Clearing the selection from outside must lead back to the form too, or the editor would be
  // left without a post.
  app.selected_post.set(std::nullopt);
  EXPECT_EQ(mode(), "+ New post");
}

TEST_F(Center, OneLanguageLeavesNoChoice) {
  // This second launch replaces the fixture's page. With one language there is no label for a
  // choice of language.
  launch_on(test::make_folder("plain"));
  EXPECT_THAT(page->texts(".form label"), ElementsAre("Title", "Summary / angle"));
}

TEST_F(Center, ADraftWrittenByHandOpensInTheEditor) {
  fill(" Marées ", " Pourquoi ");
  page->find_text("FR", ".form .tab").click();
  by_hand().click();
  const Post draft = app.selected_post.peek().value();
  // The file name comes from the trimmed title with its accent removed, and the folder from the
  // chosen language.
  EXPECT_EQ(draft.path, site / "fr/queue/marees.md");
  EXPECT_EQ(draft.title, "Marées");
  EXPECT_EQ(draft.description, "Pourquoi");
  EXPECT_EQ(mode(), "Edit selected");

  page->find_text("+ New post").click();
  EXPECT_EQ(page->find(".form input").value() + page->find(".form textarea").value(), "");
}

TEST_F(Center, FailuresKeepTheTexts) {
  fill("Tides", "Why");
  // A file named "en" stops the folder en/queue from being made, so the save fails on disk.
  test::write(site / "en", "a file where the folder belongs");
  by_hand().click();
  EXPECT_THAT(status(), StartsWith("Save error: "));

  test::set_env("ZURO_API_KEY", std::nullopt);
  generate().click();
  EXPECT_THAT(status(), HasSubstr("ZURO_API_KEY"));
  // The missing key is noticed before a request is sent, and the message names the variable to
  // set.
  EXPECT_THAT(gateway.requests(), IsEmpty());
  EXPECT_EQ(page->find(".form input").value(), "Tides");
}

TEST_F(Center, GeneratesAndQueues) {
  gateway.reply_with({"The moon."});
  fill("Tides", "Why");
  // Jobs must be held before the click, or the post would be finished before the busy state could
  // be seen.
  page->hold_jobs();
  generate().click();
  EXPECT_EQ(generate().text(), "Generating…");
  EXPECT_TRUE(generate().disabled() && by_hand().disabled());
  page->release_jobs();
  EXPECT_EQ(status(), "Saved: tides.md");
  EXPECT_THAT(loaded_drafts(), ElementsAre("Tides"));
  // The panel is still open and shows the message itself, so the list doesn't repeat it.
  EXPECT_FALSE(page->has(".list-notice"));
}

TEST_F(Center, AChangeOfTabDoesNotLoseAGeneratedPost) {
  gateway.reply_with({"The moon."});
  fill("Tides", "Why");
  page->hold_jobs();
  generate().click();
  // The panel is gone when the job ends. The result still has to reach the drafts, and the message
  // moves to a notice on the list.
  page->find_text("Calendar").click();
  page->release_jobs();
  page->find_text("Blog").click();
  EXPECT_THAT(loaded_drafts(), ElementsAre("Tides"));
  EXPECT_EQ(page->find(".list-notice .notice-text").text(), "Saved: tides.md");
}

TEST_F(Center, WhatIsTypedAndNotYetAPostIsKeptAndOfferedBackNextTime) {
  const Path kept = test::must(app_data_folder()) / "new-posts/blog.json";
  const auto relaunch = [&] {
    launch();
    page->find_text("Blog").click();
  };
  // Each way of leaving must write the text by itself: the pause by a timer, the others at once.
  // In the last one the form isn't even showing, because the editor has taken its place.
  const std::pair<std::string, std::function<void()>> ways[] = {
      {"a pause", [&] { page->advance(std::chrono::milliseconds(1200)); }},
      {"another tab", [&] { page->find_text("LinkedIn").click(); }},
      {"the window closes", [&] { page.reset(); }},
      {"the window closes on the editor",
       [&] {
         select_french_post();
         page.reset();
       }},
  };
  for (const auto& [way, leave] : ways) {
    // The form still holds the text of the round before, which fill overwrites, so each title
    // names its own way.
    relaunch();
    fill("Typed before " + way, "Why");
    page->find_text("FR", ".form .tab").click();
    leave();
    EXPECT_TRUE(platform::is_file(kept)) << way;
    relaunch();
    EXPECT_EQ(page->find(".form input").value(), "Typed before " + way);
    EXPECT_EQ(page->find(".form textarea").value(), "Why");
    EXPECT_EQ(page->find(".form .tab.active").text(), "FR") << way;
    EXPECT_EQ(status(), "Your text from before is back. It is not saved as a post yet.");
  }

  // Written by hand, it is a post: nothing is offered again.
  by_hand().click();
  EXPECT_FALSE(platform::is_file(kept));
  // Closing the window writes what is unsaved, so the file could come back here if the form hadn't
  // been cleared.
  page.reset();
  EXPECT_FALSE(platform::is_file(kept));

  // Generated, it is a post too, though the form still shows it; what is typed after is kept again.
  launch();
  gateway.reply_with({"The moon."});
  fill("Tides", "Why");
  page->advance(std::chrono::milliseconds(1200));
  EXPECT_TRUE(platform::is_file(kept));
  generate().click();
  EXPECT_EQ(status(), "Saved: tides.md");
  EXPECT_FALSE(platform::is_file(kept));
  EXPECT_EQ(page->find(".form input").value(), "Tides");
  // The form still shows "Tides", but closing must not keep it: it would be offered again although
  // it is a post already.
  page.reset();
  EXPECT_FALSE(platform::is_file(kept));
  launch();
  EXPECT_EQ(page->find(".form input").value(), "");
  // A title alone is enough to be kept. Closing the page writes it without waiting for the pause.
  fill("Tides again", "");
  page.reset();
  EXPECT_THAT(test::read(kept), HasSubstr("\"title\": \"Tides again\""));

  // The title is a number, so the file can't be used. The panel says so and names the file instead
  // of starting empty without a word.
  test::write(kept, "{\"title\": 3}");
  launch();
  EXPECT_THAT(status(), StartsWith("Couldn't read the text kept from before: " + kept.string()));
}

}  // namespace
}  // namespace inkharbour
