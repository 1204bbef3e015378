/*
 * Types, saves and generates posts in the compose view of a network's tab. Text that isn't saved
 * yet is kept in a file for each network and offered back, and a seed left by another view fills
 * the form if it is for this network. Most tests open the tab in the whole app; the one about
 * seeds builds the panel by itself, so that it can set the workspace directly. The AI box starts
 * closed and must be opened before its fields can be found.
 */
#include "src/screens/channels/compose_view.h"

#include "platform/files.h"
#include "src/api/gateway.h"
#include "tests/screens/channels/channel_fixture.h"
#include "tests/support/fake_gateway.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class ComposeView : public ChannelTest {
 protected:
  webui::Element text() { return page->find(".panel-center .social-text"); }
  webui::Element topic() { return page->find(".ai-box input"); }
  webui::Element write_button() { return page->find(".ai-box .btn-small"); }
  webui::Element save_button() { return page->find(".btn-generate"); }
  std::string status() { return page->find(".panel-center .status-msg").text(); }
};

TEST_F(ComposeView, CountsTheTrimmedCharactersAgainstTheLimit) {
  open_tab("x");
  // Blanks at the ends don't count, the wide space U+3000 among them. The third character is the
  // emoji's skin tone: one for é and two for the thumb make 3.
  const std::tuple<std::string, const char*, const char*> cases[] = {
      {" \n", "0 / 280", "char-count"},
      {"\u3000é👍🏽 ", "3 / 280", "char-count"},
      {std::string(280, 'a'), "280 / 280", "char-count"},
      {std::string(281, 'a'), "281 / 280", "char-count over"}};
  for (const auto& [typed, count, classes] : cases) {
    text().fill(typed);
    EXPECT_EQ(page->find(".char-count").text(), count);
    EXPECT_EQ(page->find(".char-count").classes(), classes);
    // Too long a text is marked but can still be saved; only a blank one can't.
    EXPECT_EQ(save_button().disabled(), typed == " \n");
  }
}

TEST_F(ComposeView, TheCountSaysWhatEachNetworkTakes) {
  const std::pair<const char*, const char*> cases[] = {
      {"linkedin", "LinkedIn takes 3,000 characters"},
      {"x", "X takes 280 characters; up to 25,000 with X Premium"},
      {"instagram", "Instagram takes 2,200 characters and 5 hashtags in a caption"},
      {"tiktok", "TikTok's app takes 4,000 characters in a caption"},
  };
  for (const auto& [tab, hint] : cases) {
    open_tab(tab);
    EXPECT_EQ(page->find(".char-count").attribute("title"), hint);
  }
}

TEST_F(ComposeView, SavesADraftInTheChosenLanguageAndShowsIt) {
  open_tab("linkedin");
  text().fill("\n# Big news\n\nWe moved. ");
  save_button().click();
  // With no topic given, the first line serves, without its heading mark, and the file name is
  // made from it. The body keeps the mark.
  EXPECT_EQ(status(), "Saved to the queue: big-news.md");
  EXPECT_EQ(preview().find(".social-card-body").text(), "# Big news\n\nWe moved.");
  EXPECT_TRUE(row("Big news").has_class("selected"));

  // The language tabs follow the site's order, English then French, so the last is French.
  page->find_all(".field-row .tab").back().click();
  press("✨ Draft with AI");
  // A typed topic goes before one taken from the text, and is trimmed.
  topic().fill("  Marées ");
  text().fill("Bonjour");
  save_button().click();
  EXPECT_EQ(app.selected_network_post.peek()->topic, "Marées");
  EXPECT_EQ(preview().find(".preview-lang-badge").text(), "FR");
  EXPECT_EQ(text().value(), "");
  // Saving also closes the AI box, so it has to be opened again to see that the topic was cleared.
  press("✨ Draft with AI");
  EXPECT_EQ(topic().value(), "");
}

TEST_F(ComposeView, AFailedSaveKeepsWhatWasTyped) {
  // A plain file in place of the network's folder makes the save fail, whatever the user's rights.
  test::write(file("x"), "a file where the folder should be");
  open_tab("x");
  text().fill("Mine");
  save_button().click();
  EXPECT_THAT(status(), StartsWith("Save error: "));
  EXPECT_EQ(text().value(), "Mine");
}

TEST_F(ComposeView, WhatIsTypedAndNotSavedIsKeptAndOfferedBackNextTime) {
  const Path kept = test::must(app_data_folder()) / "new-posts/linkedin.json";
  // Three ways to leave a text unsaved. The file is checked before the tab is opened again, so it
  // must have been written by the leaving itself.
  const std::pair<std::string, std::function<void()>> ways[] = {
      {"a pause", [&] { page->advance(std::chrono::milliseconds(1200)); }},
      {"another tab", [&] { page->find_text("Blog").click(); }},
      {"the window closes", [&] { page.reset(); }},
  };
  for (const auto& [way, leave] : ways) {
    open_tab("linkedin");
    text().fill("Typed before " + way);
    press("✨ Draft with AI");
    topic().fill("Tides");
    leave();
    EXPECT_TRUE(platform::is_file(kept)) << way;
    open_tab("linkedin");
    EXPECT_EQ(text().value(), "Typed before " + way);
    EXPECT_EQ(status(), "Your text from before is back. It is not saved as a post yet.");
    press("✨ Draft with AI");
    EXPECT_EQ(topic().value(), "Tides");
  }
  open_tab("x");
  EXPECT_EQ(text().value(), "") << "each network keeps its own";

  open_tab("linkedin");
  save_button().click();
  // Long enough for a late write to happen, and closing the page is another chance for one.
  // Neither may bring the kept file back after the save, or the post would be offered a second
  // time.
  page->advance(std::chrono::milliseconds(1200));
  EXPECT_THAT(status(), StartsWith("Saved to the queue: "));
  page.reset();
  EXPECT_FALSE(platform::is_file(kept)) << "a post now";
  open_tab("linkedin");
  EXPECT_EQ(text().value(), "");

  // Valid JSON with a number where the text should be. The error is shown, and the next pause in
  // typing replaces the file.
  test::write(kept, "{\"text\": 3}");
  open_tab("linkedin");
  EXPECT_THAT(status(), StartsWith("Couldn't read the text kept from before: " + kept.string()));
  text().fill("New");
  page->advance(std::chrono::milliseconds(1200));
  EXPECT_THAT(test::read(kept), HasSubstr("\"text\": \"New\""));
}

TEST_F(ComposeView, TheModelWritesAFirstVersionOnceThereIsAKey) {
  open_tab("x");
  press("✨ Draft with AI");
  EXPECT_TRUE(write_button().disabled());
  topic().fill(" Tides ");
  page->find(".ai-box input[type=url]").fill(" https://example.org/t ");
  page->find(".ai-box textarea").fill("The moon");
  press("Write it");
  // The button works without a key, but the answer is a message that says so.
  EXPECT_EQ(status(), key_missing_message());

  // From here on there is a key, and the prepared reply stands in for the model's.
  test::FakeGateway gateway;
  gateway.reply_with({"They turn."});
  text().fill("Mine");
  page->hold_jobs();
  // The label changes once there is text, because the reply takes its place.
  press("Write it again (replaces the text)");
  EXPECT_EQ(write_button().text(), "Writing…");
  EXPECT_TRUE(write_button().disabled() && save_button().disabled());
  page->release_jobs();
  // The link isn't in the reply; it is added after a blank line, trimmed.
  EXPECT_EQ(text().value(), "They turn.\n\nhttps://example.org/t");
  EXPECT_THAT(gateway.prompts().at(0).user, testing::AllOf(HasSubstr("Tides"), HasSubstr("The moon")));
  EXPECT_FALSE(save_button().disabled());
}

TEST_F(ComposeView, TakesOnlyASeedForItsOwnNetwork) {
  const Workspace workspace;
  // No site is opened here, so the languages behind the tabs are set by hand.
  workspace.app.posts.set({.langs = {"en", "fr"}});
  const auto& seed = workspace.layout.compose_seed;
  seed.set(ComposeSeed{.text = "For X", .network = Network::x});
  page.emplace(webui::component(SocialCenterPanel, {workspace, Network::linkedin}));
  EXPECT_EQ(text().value(), "");
  // The seed is for X, so it has to stay for that view to take.
  EXPECT_TRUE(seed.peek());

  seed.set(ComposeSeed{"fr", "Tides", "Why", "https://example.org/t", "Read it", Network::linkedin});
  press("✨ Draft with AI");
  std::vector<std::string> fields;
  // Text areas are gathered before inputs, so the order is text, context, topic, link, and not
  // that of the seed.
  for (const auto& field : page->find_all(".form textarea")) fields.push_back(field.value());
  for (const auto& field : page->find_all(".form input")) fields.push_back(field.value());
  EXPECT_THAT(fields, ElementsAre("Read it", "Why", "Tides", "https://example.org/t"));
  EXPECT_TRUE(page->find_all(".field-row .tab").back().has_class("active"));
  // A seed is cleared once taken, or it would fill the form again later.
  EXPECT_FALSE(seed.peek());
  EXPECT_FALSE(page->has(".panel-center .status-msg"));

  // What the user wrote gives way to another seed, but is kept.
  text().fill("Mine");
  seed.set(ComposeSeed{.text = "Seeded", .network = Network::linkedin});
  const Path copy = test::must(app_data_folder()) / "unsaved/linkedin-new-post.md";
  EXPECT_EQ(text().value(), "Seeded");
  EXPECT_EQ(status(), "The text that was here is kept in " + copy.string());
  // What the user typed is written to a file of its own before the seed replaces it, and the
  // status says where.
  EXPECT_EQ(test::read(copy), "Mine");
}

}  // namespace
}  // namespace inkharbour
