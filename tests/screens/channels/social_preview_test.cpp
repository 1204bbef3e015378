/*
 * Tests the preview beside the list: showing a post, editing its text, attaching and removing
 * media, and sending it to a network. Each test writes posts into the site, selects one with
 * show() and works the preview's buttons, then compares the page with the files on disk. Many
 * tests change a file behind the window's back, since an edit has to survive or merge with such
 * changes. Typed text is saved after a pause, so the page's clock is moved by hand to fall before
 * or after that moment. Recorded programs and a fake server take the place of the browser and
 * Mastodon.
 */
#include "src/site/network_rules.h"
#include "tests/screens/channels/channel_fixture.h"
#include "tests/support/fake_server.h"
#include "tests/support/library_items.h"
#include "tests/support/recorded_program.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class SocialPreview : public ChannelTest {
 protected:
  std::vector<std::string> buttons() { return preview().texts(".btn-copy"); }
  std::vector<std::string> messages() { return preview().texts(".status-msg"); }
  webui::Element edit_box() { return preview().find("textarea"); }
  // Goes through the picker's input for files from disk, so a post that offers "Add media…" has to
  // be shown first.
  void add_media(std::vector<Path> files) {
    press("Add media…");
    page->find(".hearth-pick-disk input").choose_files(std::move(files));
  }
  // Read from the selection cell, so a post must be selected.
  std::vector<std::string> media() { return app.selected_network_post.peek()->media; }
  // The file lies in the sandbox but outside the site, so attaching it has to bring it into the
  // post's folder.
  Path outside_file(std::string_view name) {
    test::write(test::sandbox() / name, png_header(2000, 2000));
    return test::sandbox() / name;
  }
};

TEST_F(SocialPreview, ShowsTheSelectedPostOfItsOwnNetwork) {
  put_post("instagram/queue/a.md", "topic: Tides\nstatus: later\ndate: 2025-03-04\nrepurposed_from: talk.mp4",
           "See <b>https://example.org/t now\n");
  put_post("instagram/published/b.md", "topic: Out\nstatus: published");
  show("instagram", "Tides");
  EXPECT_THAT(preview().texts(".preview-meta span"), ElementsAre("EN", "2025-03-04", "later"));
  // An unknown status such as "later" is shown as written but gets the badge of a draft.
  EXPECT_TRUE(preview().has(".status-badge.draft") && preview().has(".repurpose-origin"));
  // The tag in the text appears as characters and isn't taken as markup.
  EXPECT_EQ(preview().find(".media-first .social-card-body").text(), "See <b>https://example.org/t now");
  EXPECT_EQ(preview().count(".social-note"), 2);
  preview().find(".social-link").click();
  // The link ends at the space, so "now" is not part of the address.
  EXPECT_THAT(page->opened_urls(), ElementsAre("https://example.org/t"));

  press("Copy");
  EXPECT_EQ(page->clipboard(), "See <b>https://example.org/t now");
  EXPECT_THAT(buttons(), ElementsAre("Edit", "Add media…", "Copied ✓", "Post now"));
  // Selecting another post turns "Copied ✓" back into "Copy", and a published post has no "Post
  // now".
  row("Out").click();
  EXPECT_THAT(buttons(), ElementsAre("Edit", "Add media…", "Copy"));

  // A post of another network must not show through when the tab changes.
  app.tab.set(Tab::x);
  EXPECT_TRUE(preview().has(".preview-empty"));
}

TEST_F(SocialPreview, FollowsChangesThatOthersMakeToTheFile) {
  put_post("x/queue/a.md", "topic: Tides", "Old");
  show("x", "Tides");
  put_post("x/queue/a.md", "topic: Tides", "Rewritten");
  // Two seconds are enough for the window to look at the files again.
  page->advance(std::chrono::seconds(2));
  EXPECT_EQ(preview().find(".social-card-body").text(), "Rewritten");

  std::filesystem::remove(file("x/queue/a.md"));
  page->advance(std::chrono::seconds(2));
  EXPECT_TRUE(preview().has(".preview-empty"));
}

TEST_F(SocialPreview, SavesAnEditedTextAndKeepsOneThatCouldNotBeSaved) {
  // The odd spacing and the remark in the front matter are there to show that saving replaces the
  // body and leaves the rest byte for byte.
  put_post("x/queue/a.md", "topic:   Tides # as written", "Old\n");
  show("x", "Tides");
  press("Edit");
  EXPECT_EQ(edit_box().value(), "Old");
  // Text of nothing but white space can't be saved.
  edit_box().fill(" \n");
  EXPECT_TRUE(preview().find(".btn-publish").disabled());
  // White space around the text is cut on saving, while the blank line inside it stays.
  edit_box().fill(" One\n\nTwo \n");
  press("Save");
  EXPECT_EQ(test::read(file("x/queue/a.md")), yaml_post("topic:   Tides # as written", "One\n\nTwo"));
  EXPECT_EQ(preview().find(".social-card-body").text(), "One\n\nTwo");

  press("Edit");
  edit_box().fill("Three");
  // Saving needs the file to be there still. The failure must leave the box open with its text, as
  // that is where the text remains.
  std::filesystem::remove(file("x/queue/a.md"));
  press("Save");
  EXPECT_THAT(messages(), ElementsAre(StartsWith(file("x/queue/a.md").string() + ": ")));
  EXPECT_EQ(edit_box().value(), "Three");
}

TEST_F(SocialPreview, AnEditSurvivesNewMediaAndIsSavedAsItIsTypedAndOnLeaving) {
  put_post("x/queue/a.md", "topic: Tides");
  put_post("x/queue/b.md", "topic: Moss");
  show("x", "Tides");
  press("Edit");
  edit_box().fill("Unsaved");
  // Attaching media rewrites the post's front matter while the box holds unsaved text, which must
  // be neither lost nor written with it.
  add_media({outside_file("sea.png")});
  // A click on the row that is already selected doesn't count as leaving the post.
  row("Tides").click();
  EXPECT_EQ(edit_box().value(), "Unsaved");

  // After a pause, and the box stays open.
  edit_box().type(" as typed ");
  // The pause is 1200 ms: one millisecond earlier the file has the new media but still the old
  // body.
  page->advance(std::chrono::milliseconds(1199));
  EXPECT_EQ(test::read(file("x/queue/a.md")), yaml_post("topic: Tides\nmedia: [\"sea.png\"]", "Text.\n"));
  page->advance(std::chrono::milliseconds(1));
  EXPECT_EQ(test::read(file("x/queue/a.md")),
            yaml_post("topic: Tides\nmedia: [\"sea.png\"]", "Unsaved as typed"));
  // The file gets the text without its last space, but the box keeps it; otherwise the next word
  // typed would stick to the one before.
  EXPECT_EQ(edit_box().value(), "Unsaved as typed ");

  const std::pair<std::string, std::function<void()>> ways[] = {
      {"another post", [&] { row("Moss").click(); }},
      {"another tab", [&] { page->find_text("Blog").click(); }},
      {"the window closes", [&] { page.reset(); }},
  };
  for (const auto& [way, leave] : ways) {
    show("x", "Tides");
    press("Edit");
    edit_box().fill(way);
    // The clock isn't moved after the typing, so it is the leaving that saves, not the pause.
    leave();
    EXPECT_THAT(test::read(file("x/queue/a.md")), testing::EndsWith("---\n\n" + way)) << way;
  }
  // The window was closed in the last round, so this text has been read back from disk.
  show("x", "Tides");
  EXPECT_EQ(preview().find(".social-card-body").text(), "the window closes");
}

TEST_F(SocialPreview, CancelTakesBackWhatWasSavedAsItWasTyped) {
  put_post("x/queue/a.md", "topic: Tides", "Old");
  show("x", "Tides");
  press("Edit");
  edit_box().fill("New");
  // Longer than the pause, so "New" is on disk before Cancel is pressed and has to be replaced by
  // the text from before the edit.
  page->advance(std::chrono::seconds(2));
  EXPECT_THAT(test::read(file("x/queue/a.md")), testing::EndsWith("New"));
  press("Cancel");
  EXPECT_EQ(test::read(file("x/queue/a.md")), yaml_post("topic: Tides", "Old"));
  EXPECT_EQ(preview().find(".social-card-body").text(), "Old");

  press("Edit");
  edit_box().fill("Dropped");
  press("Cancel");
  // Cancel came before the pause was over. A save still waiting would write "Dropped" during these
  // two seconds.
  page->advance(std::chrono::seconds(2));
  EXPECT_EQ(test::read(file("x/queue/a.md")), yaml_post("topic: Tides", "Old"));
}

TEST_F(SocialPreview, CancelKeepsWhatWasChangedElsewhereMeanwhile) {
  const Path post = file("linkedin/queue/a.md");
  // The assistant's change comes while the typed text waits to be saved, which merges it, or after,
  // when the box follows the file.
  const std::pair<std::string, bool> ways[] = {{"merged on saving", false}, {"followed", true}};
  // In both rounds the person adds " Typed." at the end and the assistant adds a paragraph at the
  // top. Cancel has to take out the first and leave the second, so it can't simply put back the
  // text from when the edit began.
  for (const auto& [way, saved_first] : ways) {
    put_post("linkedin/queue/a.md", "topic: Tides", "First line.\n\nLast line.");
    show("linkedin", "Tides");
    press("Edit");
    edit_box().type(" Typed.");
    if (saved_first) page->advance(std::chrono::seconds(2));
    // Where the typed text was saved first, the assistant's version already contains it, as it
    // would after reading the file.
    put_post("linkedin/queue/a.md", "topic: Tides",
             "By the assistant.\n\nFirst line.\n\nLast line." + std::string(saved_first ? " Typed." : ""));
    page->find_text("↻").click();
    page->advance(std::chrono::seconds(2));
    // Asserted, because the checks after Cancel mean nothing unless both changes were in the box.
    ASSERT_EQ(edit_box().value(), "By the assistant.\n\nFirst line.\n\nLast line. Typed.") << way;
    press("Cancel");
    EXPECT_EQ(test::read(post), yaml_post("topic: Tides", "By the assistant.\n\nFirst line.\n\nLast line."))
        << way;
    EXPECT_EQ(preview().find(".social-card-body").text(), "By the assistant.\n\nFirst line.\n\nLast line.");
  }
}

TEST_F(SocialPreview, AChangeMadeElsewhereIsMergedOrShownWithTheTypedTextKept) {
  const Path post = file("linkedin/queue/a.md");
  put_post("linkedin/queue/a.md", "topic: Tides", "First line.\n\nLast line.");
  show("linkedin", "Tides");
  press("Edit");
  edit_box().type(" Typed.");
  put_post("linkedin/queue/a.md", "topic: Tides", "First line, rewritten.\n\nLast line.");
  // The two changes touch different paragraphs, so the save that follows the pause can keep both,
  // and nothing needs to be said about it.
  page->advance(std::chrono::seconds(2));
  EXPECT_EQ(test::read(post), yaml_post("topic: Tides", "First line, rewritten.\n\nLast line. Typed."));
  EXPECT_EQ(edit_box().value(), "First line, rewritten.\n\nLast line. Typed.");
  EXPECT_THAT(messages(), IsEmpty());

  // A box with nothing unsaved follows the file.
  put_post("linkedin/queue/a.md", "topic: Tides", "Short.");
  page->advance(std::chrono::seconds(2));
  EXPECT_EQ(edit_box().value(), "Short.");

  // Now both sides change the same line: "Short." became "Short. Mine." in the box and "Short,
  // theirs." on disk. That can't be merged, so the file wins and the typed text goes to a copy.
  edit_box().type(" Mine.");
  put_post("linkedin/queue/a.md", "topic: Tides", "Short, theirs.");
  press("Save");
  // The copy lies outside the site, and its name starts with the network because posts of several
  // networks may share a file name.
  const Path copy = test::must(app_data_folder()) / "unsaved/linkedin-a.md";
  EXPECT_EQ(page->find(".notice-text").text(),
            "a.md was changed elsewhere where you were writing. The box shows "
            "it as it is now; your text is kept in " +
                copy.string());
  EXPECT_EQ(test::read(copy), "Short. Mine.");
  EXPECT_EQ(test::read(post), yaml_post("topic: Tides", "Short, theirs."));
  EXPECT_EQ(edit_box().value(), "Short, theirs.");
}

TEST_F(SocialPreview, AnEditThatCannotBeSavedOnLeavingIsKeptElsewhere) {
  put_post("x/queue/a.md", "topic: Tides", "Old");
  put_post("x/queue/b.md", "topic: Moss");
  show("x", "Tides");
  press("Edit");
  edit_box().fill("Lost?");
  std::filesystem::remove(file("x/queue/a.md"));
  // Leaving goes ahead although the save fails. The box closes with it, so the text has to be kept
  // in a file and the notice has to name it.
  row("Moss").click();
  const Path copy = test::must(app_data_folder()) / "unsaved/x-a.md";
  EXPECT_THAT(
      page->find(".notice-text").text(),
      testing::MatchesRegex("Couldn't save a.md: .*a.md: .*\\. Your text is kept in " + copy.string()));
  EXPECT_EQ(test::read(copy), "Lost?");
}

TEST_F(SocialPreview, OnlyAnXPostGoesToTheAccountsThatAreSetUp) {
  test::FakeServer server;
  server.on("POST", "/api/v1/statuses", test::Reply{.body = R"({"url": "https://m.example/1"})"});
  // Bluesky has a handle and nothing more, so it doesn't count as set up; Mastodon has both its
  // server and a token.
  accounts = {.bluesky_handle = "ann", .mastodon_instance = server.url(), .mastodon_token = "token"};
  put_post("x/queue/a.md", "topic: Tides");
  put_post("linkedin/queue/a.md", "topic: Tides");
  show("linkedin", "Tides");
  EXPECT_FALSE(page->has(".social-share"));

  show("x", "Tides");
  EXPECT_THAT(page->texts(".social-share button"), ElementsAre("Post on Mastodon"));
  // Holding the jobs keeps the request from finishing, so the disabled button that prevents a
  // second posting can be seen.
  page->hold_jobs();
  press("Post on Mastodon");
  EXPECT_TRUE(page->find(".social-share button").disabled());
  page->release_jobs();
  // The address is the one in the server's reply.
  EXPECT_THAT(messages(), ElementsAre("On Mastodon: https://m.example/1"));
  EXPECT_THAT(server.requests().at(0).body, HasSubstr("Text."));

  // Sharing is withdrawn while the text is being edited.
  press("Edit");
  EXPECT_FALSE(page->has(".social-share"));
}

TEST_F(SocialPreview, PostNowLaysOutTheTextThePageAndTheMedia) {
  test::RecordedProgram opener("xdg-open");
  // A path that leaves the folder and comes back, "../queue/a.png", isn't offered for dragging in.
  const std::tuple<Network, std::string, std::string> cases[] = {
      {Network::x, "", "Text copied and X opened: paste it, post, then Mark as posted."},
      {Network::x, "../queue/a.png", "paste it, post"},
      {Network::tiktok, "gone.png, a.png",
       "Text copied and TikTok opened, but the post has no photo or video yet."},
      {Network::linkedin, "a.png", "drag in the file selected"},
      {Network::instagram, "a.png, b.png", "drag in the files selected"}};
  for (const auto& [network, listed, note] : cases) {
    const std::string name(kNetworkNames[network]);
    put_post(name + "/queue/a.md", "topic: Tides\nmedia: [" + listed + "]");
    // The one media file written in each round. TikTok's first file is missing, which counts as
    // having no media, while Instagram's note speaks of files because two are listed.
    test::write(file(name + "/queue/a.png"), "");
    show(name, "Tides");
    press("Post now");
    EXPECT_EQ(page->clipboard(), "Text.");
    EXPECT_THAT(messages(), ElementsAre(HasSubstr(note)));

    // The network's page is opened in each case, the post's folder just where the note asks to
    // drag something in. The two starts may be recorded in either order.
    std::vector<std::string> expected{std::string(compose_url(network))}, opened;
    if (note.contains("drag in")) expected.push_back(file(name + "/queue"));
    while (opened.size() < expected.size()) opened.push_back(opener.next_start().at(0));
    EXPECT_THAT(opened, testing::UnorderedElementsAreArray(expected));
  }
}

TEST_F(SocialPreview, SaysWhenThereIsNoBrowserOrNoClipboard) {
  put_post("x/queue/a.md", "topic: Tides");
  show("x", "Tides");
  // With an empty folder as the whole PATH, xdg-open can't be found. The text has been copied by
  // then, so the message can tell the person to go on by hand.
  test::set_env("PATH", test::make_folder("nothing").string());
  press("Post now");
  EXPECT_THAT(messages(),
              ElementsAre("Couldn't open https://x.com/compose/post: No such file or directory. The text is "
                          "copied: open X in your browser and paste it."));

  page->break_clipboard("no display");
  // Without the clipboard, Post now reports that failure in place of the one about the browser.
  // The second message is from Copy, whose label must not change to "Copied ✓".
  press("Post now");
  press("Copy");
  EXPECT_THAT(messages(), ElementsAre("Couldn't copy: no display", "Couldn't copy: no display"));
  EXPECT_THAT(buttons(), testing::Contains("Copy"));
}

TEST_F(SocialPreview, AttachesLibraryFilesAndLinksThemToThePost) {
  test::put_items({test::recording("talk", outside_file("talk.mp4"))});
  put_post("tiktok/queue/a.md", "topic: Tides");
  show("tiktok", "Tides");
  press("Add media…");
  EXPECT_EQ(page->find(".hearth-pick-head h2").text(), "Images or one video for this TikTok post");
  page->find(".hearth-pick-row").click();
  press("Add 1 file");

  EXPECT_FALSE(page->has(".hearth-pick-window"));
  EXPECT_EQ(page->find(".li-media").classes(), "li-media single media-tt");
  // The link goes the other way too: the library's item now names the post that uses it.
  EXPECT_EQ(test::stored_item("talk").links.at(0).label, "TikTok draft: Tides");
  test::RecordedProgram opener("xdg-open");
  page->find("button.li-media-file").click();
  // What opens is the copy beside the post, not the library's own file.
  EXPECT_THAT(opener.next_start(), ElementsAre(file("tiktok/queue/talk.mp4")));

  // The post already has its one video. The picker closes all the same, the reason appears in the
  // preview and the list of media stays as it was.
  add_media({outside_file("second.mp4")});
  EXPECT_FALSE(page->has(".hearth-pick-window"));
  EXPECT_THAT(messages(),
              ElementsAre("a post on TikTok has images or one video, not both or several videos"));
  EXPECT_THAT(media(), ElementsAre("talk.mp4"));
}

TEST_F(SocialPreview, RemovesMediaWithoutTouchingOtherFiles) {
  const Path secret = outside_file("secret.png");
  put_post("linkedin/queue/a.md", "topic: Tides\nmedia: [a.png, gone.png, a.png, " + secret.string() + "]");
  test::write(file("linkedin/queue/a.png"), "png");
  show("linkedin", "Tides");
  EXPECT_EQ(page->find("img.li-media-item").attribute("src"), "data:image/png;base64,cG5n");
  // The two are gone.png and the absolute path: a file outside the post's folder counts as missing
  // even though it exists.
  EXPECT_EQ(page->count(".li-media-file.missing"), 2);

  // Removes a.png, which is listed twice: both mentions go, and so does its file. The outside path
  // leaves the list as well, but the file it points to must stay on disk.
  page->find(".li-media-remove").click();
  EXPECT_THAT(media(), ElementsAre("gone.png"));
  EXPECT_THAT(test::files_in(file("linkedin/queue")), ElementsAre("a.md"));
  EXPECT_TRUE(std::filesystem::exists(secret));

  // An assistant attaches a picture, and the window has not seen it yet.
  put_post("linkedin/queue/a.md", "topic: Tides\nmedia: [gone.png, theirs.png]");
  test::write(file("linkedin/queue/theirs.png"), "png");
  // The window still lists gone.png alone. The removal has to work on the file as it is now, since
  // writing back the window's own list would drop theirs.png.
  page->find(".li-media-remove").click();
  EXPECT_THAT(media(), ElementsAre("theirs.png"));
  EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace inkharbour
