/*
 * Tests the buttons that translate the selected post into the site's other languages. The fixture
 * selects an English post and passes a save callback that writes new text to its file; a click
 * must run that callback first, then send the text to a fake gateway and store the answer as a
 * draft. Progress, success and failure are read from the shared writing cells.
 */
#include "src/editor/translate_buttons.h"

#include "tests/screens/fixture.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TranslateButtons : public ScreenTest {
 protected:
  TranslateButtons() {
    gateway.reply_with({R"({"title": "Marées"})"});
    // The order matters: the posts are loaded from the configured project, and the selection is
    // taken from the loaded posts.
    app.config.set({.project_path = site});
    reload_posts(app);
    app.selected_post.set(blog_posts_for_lang(app.posts.peek(), "en").queue.at(0));
    page.emplace([this] {
      return translate_buttons({app}, cells, [this] { test::write(site / "en/tides.md", "Just typed"); });
    });
  }

  test::FakeGateway gateway;
  Path site = make_site(
      {{"en/tides.md", "Stored"}},
      {.content_paths =
           ContentPaths{{{"de", {"de", "de-blog"}}, {"en", {"en", "en-blog"}}, {"fr", {"fr", "fr-blog"}}}}});
  WritingCells cells;
};

TEST_F(TranslateButtons, SaveThePostAndMakeADraftOfIt) {
  EXPECT_THAT(page->texts("button"), ElementsAre("→ DE", "→ FR"));
  // Holding the jobs keeps the translation under way, so that the busy state can be seen before it
  // ends.
  page->hold_jobs();
  page->find("[title='Translate into French as a new draft']").click();
  EXPECT_EQ(cells.status.peek(), "Translating into French…");
  EXPECT_TRUE(page->find_text("→ DE").disabled());

  page->release_jobs();
  EXPECT_FALSE(page->find_text("→ DE").disabled());
  EXPECT_EQ(cells.status.peek(), "French draft saved: tides.md");
  EXPECT_THAT(loaded_drafts("fr"), ElementsAre("Marées"));
  // The file held "Stored" until the click, so this text in the prompt proves that saving came
  // first.
  EXPECT_THAT(gateway.prompts(),
              testing::Contains(testing::Field(&test::FakeGateway::Prompts::user, HasSubstr("Just typed"))));
}

TEST_F(TranslateButtons, ReportAFailureAndStayUsable) {
  // The file lies in the second of the French folders, not in the one for drafts, and still blocks
  // the translation.
  test::write(site / "fr-blog/tides.md", "Mine");
  page->find_text("→ FR").click();
  EXPECT_EQ(cells.status.peek(), "Couldn't translate: French already has tides.md");

  test::set_env("ZURO_API_KEY", std::nullopt);
  page->find_text("→ DE").click();
  EXPECT_EQ(cells.status.peek(), key_missing_message());
  EXPECT_FALSE(cells.busy.peek());
}

}  // namespace
}  // namespace inkharbour
