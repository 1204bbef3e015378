/*
 * Follows typed text from the editor to the file, and checks that it survives when the file
 * changes, moves, disappears or can't be written. Edits are held in the open post until the
 * autosave, the save button, Ctrl+S, publishing or leaving writes them. Before a write they are
 * compared with the file as it is now, so changes made elsewhere are merged or, where they
 * collide, win in the file. Typed text that can't go into the file on a collision or on leaving is
 * kept in a folder for unsaved text, and a notice names the copy. Tests play the other writer by
 * writing the file directly.
 */
#include "src/site/app_config.h"
#include "src/publishing/publish.h"
#include "src/screens/open_site.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/read_only.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using test::must;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class EditorSaving : public EditorTest {
 protected:
  // Where "Tides" lands when it is published without a date in its name.
  const Path published_tides = site / "content/en/blog/tides.md";
  const Path unsaved_folder = must(app_data_folder()) / "unsaved";
};

TEST_F(EditorSaving, TypingShowsAtOnceAndIsSavedAfterAPause) {
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(save_button().disabled());

  body().type(" Low");
  page->advance(1s);
  field("Title").fill("Ebb ");
  // The second edit came 1 s after the first and started the pause again: now 2199 ms have passed
  // since the first, yet nothing is saved. One more millisecond completes 1200 ms since the
  // second.
  page->advance(kAutosave - 1ms);
  EXPECT_EQ(status(), "Unsaved changes…");
  EXPECT_EQ(app.selected_post.peek()->title, "Ebb ");
  EXPECT_EQ(app.selected_post.peek()->body(), "High water. Low");
  EXPECT_EQ(test::read(tides), yaml_post(tides_keys, "High water."));

  page->advance(1ms);
  // The title is trimmed and quoted in the file, and its line loses the YAML comment. The lines
  // that were not edited stay as they were.
  EXPECT_EQ(test::read(tides), yaml_post("title: \"Ebb\"\ndate: 2026-10-01\ntags: [sea]", "High water. Low"));
  EXPECT_EQ(status(), "Saved at 09:05");
  EXPECT_TRUE(save_button().disabled());
  EXPECT_THAT(loaded_drafts(), ElementsAre("Winds", "Ebb"));
  // The file now says "Ebb" and the field "Ebb ". The watcher must not take that for a change made
  // elsewhere and put the file's title into the field.
  page->advance(kWatcher);
  EXPECT_EQ(field("Title").value(), "Ebb ") << "the blank before the next word must stay";
}

TEST_F(EditorSaving, CtrlSSavesAtOnce) {
  body().type(" Low");
  // No time is advanced after this, so the autosave can't be what wrote the file.
  body().press("s", {.ctrl = true});
  EXPECT_EQ(test::read(tides), yaml_post(tides_keys, "High water. Low"));
  EXPECT_TRUE(save_button().disabled());
}

TEST_F(EditorSaving, AFieldChangedBackGetsItsOldLineAgain) {
  field("Title").fill("Ebb");
  save_button().click();
  EXPECT_THAT(test::read(tides), HasSubstr("Ebb"));
  // The first save has replaced the line and its YAML comment. Typing the old title again must
  // bring back the original line, not write a quoted "Tides".
  field("Title").fill("Tides");
  save_button().click();
  EXPECT_EQ(test::read(tides), yaml_post(tides_keys, "High water."));
}

TEST_F(EditorSaving, EveryWayOfLeavingSavesFirst) {
  // The name of each way is also the text typed in its round, so a text left by an earlier round
  // can't pass for this one's.
  const std::pair<std::string, std::function<void()>> ways[] = {
      {"another post", [&] { open("Winds"); }},
      {"the new-post form", [&] { page->find_text("+ New post").click(); }},
      {"another tab", [&] { page->find_text("Calendar").click(); }},
      {"another site", [&] { open_site(app, test::make_folder("other")), page->settle(); }},
      {"no site", [&] { app.config.set({}), page->settle(); }},
      {"the window closes", [&] { page.reset(); }},
  };
  for (const auto& [way, leave] : ways) {
    // A new launch for each round, since some of the ways close the site or the window itself.
    launch_on(site);
    open("Tides");
    body().fill(way);
    leave();
    EXPECT_EQ(test::read(tides), yaml_post(tides_keys, way));
  }
}

TEST_F(EditorSaving, AnotherPostStartsAfreshAndTheOpenOneIsLeftAlone) {
  body().type("!");
  // A click on the post that is already open neither saves nor reloads it, so the pending edit
  // stays.
  open("Tides");
  EXPECT_EQ(status(), "Unsaved changes…");
  EXPECT_EQ(app.selected_post.peek()->body(), "High water.!");

  const auto old_body = body();
  open("Winds");
  EXPECT_FALSE(old_body.in_page()) << "a keystroke still on its way would land in the new post";
  EXPECT_EQ(body().value(), "Westerly.");
  EXPECT_EQ(status(), "");
}

TEST_F(EditorSaving, APostIsOpenedAsItsFileIsNow) {
  // Written after the launch and with no time for the watcher, so opening has to read the file and
  // not rely on the list.
  test::write(site / "content/en/queue/winds.md", yaml_post("title: Winds", "Northerly."));
  open("Winds");
  EXPECT_EQ(body().value(), "Northerly.");
}

TEST_F(EditorSaving, WhatAnAssistantChangedSurvivesWhereTheUserDidNotType) {
  field("Title").fill("Mine");
  // The other writer drops the date, changes the tags and the text and adds a cover; the user
  // changed only the title. Merging goes field by field, so the save puts in the title and takes
  // the rest from the file, the missing date included.
  test::write(tides, yaml_post("title: Tides  # working title\ntags: [sea, moon]\ncover: c.png", "Rewritten."));
  save_button().click();
  EXPECT_EQ(test::read(tides), yaml_post("title: \"Mine\"\ntags: [sea, moon]\ncover: c.png", "Rewritten."));
  EXPECT_EQ(field("Tags").value(), "sea, moon");
  EXPECT_EQ(body().value(), "Rewritten.");

  // Once saved, the user's title has no claim over a later one.
  test::write(tides, yaml_post("title: Later", "Rewritten."));
  // The title was saved, so it is no longer an edit of the user's, and a newer one in the file
  // simply replaces it in the field.
  page->advance(kWatcher);
  EXPECT_EQ(field("Title").value(), "Later");
  EXPECT_EQ(app.selected_post.peek()->title, "Later");
  body().type("!");
  save_button().click();
  EXPECT_EQ(test::read(tides), yaml_post("title: Later", "Rewritten.!"));
}

TEST_F(EditorSaving, AnAssistantsChangeElsewhereInTheTextIsMergedWithTheTyping) {
  body().type(" Low");
  // The new paragraph is at the start and the typing at the end of the same text, so both can be
  // kept.
  test::write(tides, yaml_post(tides_keys, "Spring tide.\n\nHigh water."));
  page->advance(kWatcher);
  EXPECT_EQ(body().value(), "Spring tide.\n\nHigh water. Low");
  // Typing goes on in the merged text, and the next save must neither drop the new paragraph nor
  // add it twice.
  body().type("er");
  page->advance(kAutosave);
  EXPECT_EQ(test::read(tides), yaml_post(tides_keys, "Spring tide.\n\nHigh water. Lower"));
  EXPECT_FALSE(page->has(".list-notice"));

  // Found at the save, before the watcher has seen it.
  body().type(".");
  test::write(tides, yaml_post("title: Tides  # working title\ndate: 2026-10-02\ntags: [sea]",
                               "Neap tide.\n\nHigh water. Lower"));
  // The save itself has to find the change: the new date and paragraph come from the file, the
  // final full stop from the editor.
  save_button().click();
  EXPECT_EQ(test::read(tides), yaml_post("title: Tides  # working title\ndate: 2026-10-02\ntags: [sea]",
                                         "Neap tide.\n\nHigh water. Lower."));
  EXPECT_EQ(field("Date").value(), "2026-10-02");
}

TEST_F(EditorSaving, WhereAnAssistantChangedWhatTheUserTypedInItsFileShowsAndTheTypedTextIsKept) {
  const Path copy = unsaved_folder / "tides.md";
  const std::string kept = "en/tides.md was changed elsewhere where you were writing. The editor shows it as it "
                           "is now; your text is kept in " + copy.string();
  // The four moments at which a collision can come to light. The last one opens the post again
  // under its new title, as the file already says "Theirs".
  const std::pair<std::string, std::function<void()>> ways[] = {
      {"the watcher", [&] { page->advance(kWatcher); }},
      {"the save", [&] { save_button().click(); }},
      {"the autosave", [&] { page->advance(kAutosave); }},
      {"leaving", [&] { open("Winds"), open("Theirs"); }},
  };
  for (const auto& [way, find_out] : ways) {
    // Puts back the file that the round before left with the other writer's text, so each
    // collision starts from the same one.
    test::write(tides, yaml_post(tides_keys, "High water."));
    launch_on(site);
    open("Tides");
    body().type(" Low");
    field("Title").fill("Mine");
    // Collides twice: the title was changed on both sides, and so was the one sentence of the
    // text.
    const std::string theirs = yaml_post("title: Theirs\ndate: 2026-10-01\ntags: [sea]", "Low water.");
    test::write(tides, theirs);
    find_out();
    EXPECT_EQ(test::read(tides), theirs) << way;
    EXPECT_EQ(body().value(), "Low water.") << way;
    EXPECT_EQ(field("Title").value(), "Theirs") << way;
    EXPECT_EQ(notice(), kept) << way;
    // The copy is the user's whole version, title and text together, not just the part that
    // collided.
    EXPECT_EQ(test::read(copy), yaml_post("title: \"Mine\"\ndate: 2026-10-01\ntags: [sea]", "High water. Low"))
        << way;
    // Otherwise the next round could find this copy and pass without having made its own.
    std::filesystem::remove(copy);
  }

  // Typing goes on in what is shown.
  body().type(" Ebb.");
  save_button().click();
  EXPECT_EQ(test::read(tides), yaml_post("title: Theirs\ndate: 2026-10-01\ntags: [sea]", "Low water. Ebb."));
}

TEST_F(EditorSaving, PublishingChecksAndSendsTheLastKeystrokes) {
  body().fill("TODO");
  row("Tides").find(".btn-publish").click();
  EXPECT_THAT(page->find(".held").text(), HasSubstr("TODO"));

  body().fill("Done.");
  // The text has changed since the post was held, and what goes out must be the new one. The
  // editor then follows the post to its new path, and the date becomes the clock's day.
  page->find_text("Publish anyway").click();
  EXPECT_THAT(test::read(published_tides), EndsWith("Done."));
  EXPECT_EQ(app.selected_post.peek()->path, published_tides);
  EXPECT_EQ(field("Date").value(), "2026-11-02");
  EXPECT_TRUE(page->has(".crosspost-row"));
}

TEST_F(EditorSaving, EditsFollowADraftThatWasPublishedMeanwhile) {
  body().type(" Low.");
  // Publishes directly, without the window knowing, and under another file name. The autosave must
  // find the post there and add the typed text without undoing its new status.
  must(publish_post_file(site, "en", "tides.md", {.date_in_filename = true}));
  page->advance(kAutosave);

  const std::string text = test::read(site / "content/en/blog/2026-11-02-tides.md");
  EXPECT_THAT(text, HasSubstr("status: \"published\""));
  EXPECT_THAT(text, EndsWith("High water. Low."));
  EXPECT_FALSE(exists(tides));
  EXPECT_EQ(app.selected_post.peek()->status, "published");
}

TEST_F(EditorSaving, ADeletedDraftIsNotMadeAgainNorTakenForItsNamesakeInTheBlog) {
  // An older post with the same file name, at the very path where a published "Tides" would be.
  // Edits that follow a moved draft must not end up in it.
  test::write(published_tides, yaml_post("title: Tides", "Last year's."));
  body().type(" Low.");
  remove(tides);
  page->advance(kAutosave + kWatcher);
  EXPECT_EQ(page->find(".editor-error").text(), "Couldn't save: tides.md was deleted or moved");
  EXPECT_EQ(body().value(), "High water. Low.");

  // Closing is the last chance to keep the text. It goes to the unsaved folder, as the draft must
  // not come back.
  page.reset();
  EXPECT_FALSE(exists(tides));
  EXPECT_THAT(test::read(published_tides), EndsWith("Last year's."));
  EXPECT_EQ(test::read(unsaved_folder / "tides.md"), yaml_post(tides_keys, "High water. Low."));
}

TEST_F(EditorSaving, DeletingTheOpenDraftDropsItsEdits) {
  body().type("!");
  // Here the user deleted the draft in the window, so the pending edit goes with it: no later save
  // makes the file again, and no copy is kept.
  row("Tides").find(".btn-delete").click();
  page->advance(kAutosave);
  EXPECT_FALSE(exists(tides));
  EXPECT_FALSE(exists(unsaved_folder));
}

TEST_F(EditorSaving, AFailedSaveIsShownHoldsBackPublishingAndCanBeRepeated) {
  {
    // The folder is locked only within this block, so the save after it can succeed.
    const test::ReadOnlyFolder locked(tides.parent_path());
    body().type("!");
    page->advance(kAutosave);
    EXPECT_EQ(status(), "Unsaved changes…");
    EXPECT_EQ(page->find(".editor-error").text(), "Couldn't save: " + tides.string() + ": Permission denied");
    // Publishing saves first and stops when that fails; otherwise the post would go out without
    // the last edit.
    row("Tides").find(".btn-publish").click();
    EXPECT_EQ(notice(), "Couldn't save: " + tides.string() + ": Permission denied");
    EXPECT_FALSE(exists(published_tides));
  }
  save_button().click();
  EXPECT_EQ(status(), "Saved at 09:05");
  EXPECT_FALSE(page->has(".editor-error"));
}

TEST_F(EditorSaving, ASaveChangesOnlyWhatWasTyped) {
  // No blank line after the front matter, and no date or tags. The save must add none of these,
  // only the typed word.
  test::write(tides, "---\ntitle: Tides\n---\nHigh water.");
  body().type(" Low");
  save_button().click();
  EXPECT_EQ(test::read(tides), "---\ntitle: Tides\n---\nHigh water. Low");
}

TEST_F(EditorSaving, AFieldThatCannotBeWrittenSafelyIsNotSavedAndTheTextIsKept) {
  // The second colon makes this invalid YAML; it is the 13th character of the file's second line,
  // as the message says.
  const std::string broken = "---\ntitle: Tides: the sequel\n---\nHigh water.";
  test::write(tides, broken);
  page->advance(kWatcher);
  field("Title").fill("Ebb");
  // With front matter that can't be read there is no telling which line to replace, so the save is
  // refused and the file stays as it is.
  save_button().click();
  EXPECT_EQ(page->find(".editor-error").text(),
            "Couldn't save: " + tides.string() +
                ": its front matter can't be read: mapping values are not allowed in this context at line 2 column 13");
  EXPECT_EQ(test::read(tides), broken);
  EXPECT_THAT(page->texts(".check.problem"),
              ElementsAre("Its front matter can't be read: mapping values are not allowed in this context at line "
                          "2 column 13."));

  open("Winds");
  // The copy gets front matter built anew from the editor's fields: the typed title, and empty
  // values for the others, which could not be read.
  EXPECT_EQ(test::read(unsaved_folder / "tides.md"),
            "---\ntitle: \"Ebb\"\ndescription: \"\"\ndate: \"\"\ntags: []\n---\n\nHigh water.");
}

TEST_F(EditorSaving, TextThatCannotBeSavedOnLeavingIsKeptElsewhere) {
  // Locked for the whole test, so the save on leaving fails. The other post opens all the same,
  // and the typed text goes to the unsaved folder.
  const test::ReadOnlyFolder locked(tides.parent_path());
  body().type("!");
  open("Winds");
  const Path copy = unsaved_folder / "tides.md";
  EXPECT_EQ(notice(), "Couldn't save: " + tides.string() + ": Permission denied. Your text is kept in " + copy.string());
  EXPECT_THAT(test::read(copy), EndsWith("High water.!"));
  EXPECT_EQ(body().value(), "Westerly.");
  // The failure belongs to the post that was left, so it is told in the notice and not in the
  // editor of "Winds".
  EXPECT_FALSE(page->has(".editor-error"));
}

}  // namespace
}  // namespace inkharbour
