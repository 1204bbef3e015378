/*
 * Tests the window that turns a recording and its transcript into drafts. It is opened either by
 * its button or by a handoff from another app, and a fake gateway plays the model: replies are
 * queued with reply_with() before the run, and the prompts it received are checked afterwards. The
 * fixture's media files are named so that some recordings have a transcript beside them and others
 * don't.
 */
#include "hearthframe/src/handoff.h"
#include "src/api/gateway.h"
#include "tests/screens/fixture.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/library_items.h"
#include "tests/support/sites.h"

#include "base/json.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using hearthframe::library::Role;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using webui::Element;

// The blog part has a title of its own, while the two network posts share the outer one. There are
// no clips in it, which a run reports as a note and not as a failure.
constexpr const char* kReply = R"({"title": "Rock pools", "linkedin": "At low tide.", "x": "Low tide.",
  "blog": {"title": "What lives in a pool", "body": "Crabs."}})";

class RepurposeWindow : public ScreenTest {
 protected:
  void open_on(const Path& site) {
    launch_on(site);
    page->find_text("Repurpose", ".hearth-btn").click();
  }
  void open() { open_on(test::copy_fixture("field_notes")); }

  // The app is already running when the handoff is written, so time has to pass before it is
  // picked up and the window opens without a click.
  void hand_over(const Path& transcript) {
    launch_on(test::copy_fixture("field_notes"));
    test::must(hearthframe::handoff_write(
        "inkharbour", "repurpose", "ambrosel",
        {{"media", media / "talk.mp4"}, {"transcript", transcript}, {"title", "A shore walk"}}));
    page->advance(2s);
  }

  Element field(std::string_view name) { return page->find_text(name, ".repurpose-modal label").parent(); }
  std::string chosen(std::string_view name) { return field(name).find(".repurpose-file").text(); }
  void choose(std::string_view name, const std::string& file) {
    field(name).find_text("Choose…").click();
    page->find(".hearth-pick-disk input").choose_files({media / file});
  }
  Element footer_button() { return page->find(".repurpose-modal .modal-footer button"); }
  bool is_open() { return page->has(".repurpose-modal"); }

  test::FakeGateway gateway;
  // `talk.txt` shares its name with `talk.mp4` and is found as its transcript. `take.wav` has no
  // such neighbour, and `en.vtt` belongs to it only when a library item says so.
  Path media = test::make_folder(
      "media", {{"talk.mp4", ""}, {"talk.txt", "Words in the file"}, {"take.wav", ""}, {"subs/en.vtt", ""}});
};

TEST_F(RepurposeWindow, StartsOnlyWithARecordingAndATranscript) {
  open();
  EXPECT_EQ(chosen("Recording"), "None chosen");
  page->find(".repurpose-paste").fill("Pasted");
  EXPECT_TRUE(footer_button().disabled());
  choose("Recording", "take.wav");
  EXPECT_EQ(chosen("Transcript"), "None chosen: choose a file or paste it below");
  EXPECT_FALSE(footer_button().disabled());
  // An em space and a line break are still blank, so they don't count as a transcript.
  page->find(".repurpose-paste").fill(" \u2003\n");
  EXPECT_TRUE(footer_button().disabled());

  choose("Transcript", "talk.txt");
  EXPECT_FALSE(page->has(".repurpose-paste"));
  EXPECT_FALSE(footer_button().disabled());
  field("Transcript").find_text("Remove").click();
  // The pasted text is only hidden while a file is chosen; removing the file brings it back
  // unchanged.
  EXPECT_EQ(page->find(".repurpose-paste").value(), " \u2003\n");
}

TEST_F(RepurposeWindow, ARecordingBringsItsTranscriptUnlessOneIsChosen) {
  test::Item take = test::recording("take", media / "take.wav");
  // Neither the folder nor the name links these captions to the recording, so only the library
  // item can lead to them.
  take.files.push_back({media / "subs/en.vtt", Role::captions});
  test::put_items({take});
  open();
  choose("Recording", "talk.mp4");
  EXPECT_EQ(chosen("Transcript"), "talk.txt");
  choose("Recording", "take.wav");
  // A transcript that is already there stays, even if it came along with the previous recording.
  // It has to be removed before `take.wav` can bring its own.
  EXPECT_EQ(chosen("Transcript"), "talk.txt");

  field("Transcript").find_text("Remove").click();
  field("Recording").find_text("Choose…").click();
  page->find(".hearth-pick-window input").fill("take.wav");
  page->find(".hearth-pick-row").click();
  // The second half of a double click on the row finds the picker gone.
  page->find(".modal-backdrop").click({.repeated = true});
  EXPECT_EQ(chosen("Recording"), "take.wav");
  EXPECT_EQ(chosen("Transcript"), "en.vtt");
}

TEST_F(RepurposeWindow, OffersOnlyTheChoicesThatTheSiteHas) {
  open();
  EXPECT_THAT(field("Language").texts("option"), ElementsAre("EN", "FR"));
  EXPECT_THAT(field("Clips").texts("option"), ElementsAre("3", "4", "5", "6", "7", "8"));
  EXPECT_EQ(field("Clips").find("select").value(), "5");
  EXPECT_THAT(field("Blog").texts("option"), ElementsAre("Full draft", "Outline", "No blog post"));

  // One language, no blog and two hidden networks: the fields for language, blog and clips have
  // nothing left to choose and disappear.
  open_on(make_site({}, {.content_paths = ContentPaths{{{"en", {"queue", "blog"}}}},
                         .blog = false,
                         .hidden_networks = {"instagram", "tiktok"}}));
  EXPECT_THAT(page->texts(".repurpose-modal label"), ElementsAre("Recording", "Transcript"));
  gateway.reply_with({kReply});
  choose("Recording", "talk.mp4");
  footer_button().click();
  // The reply still contains a blog post, but the site has no blog, so that part is ignored. The
  // prompt doesn't ask for it either.
  EXPECT_THAT(page->texts(".repurpose-kind"), ElementsAre("LinkedIn", "X"));
  EXPECT_THAT(gateway.prompts().at(0).user, Not(HasSubstr("- \"blog\"")));
}

TEST_F(RepurposeWindow, ARunHoldsTheWindowOpenThenListsWhatWasQueued) {
  gateway.reply_with({kReply});
  open();
  page->find(".repurpose-paste").fill("Pasted words");
  choose("Recording", "take.wav");
  field("Language").find("select").fill("fr");
  field("Clips").find("select").fill("7");
  field("Blog").find("select").fill("outline");

  // Holds the run in its unfinished state, so the window can be checked while the drafts are being
  // written. Without it the click might already show the result.
  page->hold_jobs();
  footer_button().click();
  EXPECT_EQ(footer_button().text(), "Writing the drafts…");
  for (const char* controls :
       {".modal-body button", ".modal-footer button", ".modal select", ".modal textarea"}) {
    for (const Element& control : page->find_all(controls)) EXPECT_TRUE(control.disabled()) << control.html();
  }
  // Neither way of closing may work during a run. The results checked below show that the window
  // stayed open.
  page->find(".modal-backdrop").click();
  page->find(".modal-close").click();
  page->release_jobs();

  EXPECT_EQ(page->find(".settings-saved").text(), "3 drafts queued");
  EXPECT_THAT(page->texts(".repurpose-result li"),
              ElementsAre("LinkedIn Rock pools", "X Rock pools", "Blog What lives in a pool"));
  // Seven clips were asked for and the reply has none, so the run succeeds with three drafts and a
  // note.
  EXPECT_THAT(page->texts(".repurpose-result .settings-hint"),
              ElementsAre(StartsWith("only 0 usable clips")));
  EXPECT_THAT(loaded_drafts("fr"), Contains("What lives in a pool"));
  EXPECT_EQ(page->find(".list-notice .notice-text").text(), "Repurposed: 3 drafts queued.");
  ASSERT_THAT(gateway.prompts(), SizeIs(1));
  // The spaces around 7 make sure the number stands alone and isn't part of a longer one.
  for (const char* part : {"Pasted words", " 7 ", "outline"})
    EXPECT_THAT(gateway.prompts()[0].user, HasSubstr(part));

  page->find_text("Done", ".modal-footer button").click();
  EXPECT_FALSE(is_open());
}

TEST_F(RepurposeWindow, AFailureIsShownAndTheRunCanBeRepeated) {
  hand_over(media / "missing.srt");
  // Starts a run and returns its error, so each call also shows that the button works again after
  // the failure before it.
  const auto failure = [&] {
    footer_button().click();
    return page->find(".repurpose-error").text();
  };
  // The handoff names a transcript that doesn't exist, so two things are wrong at once. The
  // missing key is reported first, and the file only once the key is set. Neither attempt may
  // reach the gateway.
  test::set_env("ZURO_API_KEY", std::nullopt);
  EXPECT_EQ(failure(), key_missing_message());
  test::set_env("ZURO_API_KEY", test::FakeGateway::kKey);
  EXPECT_THAT(failure(),
              StartsWith("couldn't read the transcript " + (media / "missing.srt").native() + ": "));
  EXPECT_THAT(gateway.requests(), IsEmpty());

  // The first reply fails the run and the second is used by the repeat. The failed run must leave
  // no notice of queued drafts in the list.
  gateway.reply_with({"Sorry.", kReply});
  choose("Transcript", "talk.txt");
  EXPECT_EQ(failure(), "the model's reply had no JSON in it");
  EXPECT_FALSE(page->has(".list-notice"));
  footer_button().click();
  EXPECT_FALSE(page->has(".repurpose-error"));
  EXPECT_EQ(footer_button().text(), "Done");
}

TEST_F(RepurposeWindow, AHandedOverTitleGoesOnlyWithItsOwnRecording) {
  // A reply without JSON makes the first run fail, which keeps the window open for a second run
  // with another recording.
  gateway.reply_with({"Sorry."});
  hand_over(media / "talk.txt");
  EXPECT_EQ(chosen("Recording"), "talk.mp4");
  footer_button().click();
  choose("Recording", "take.wav");
  footer_button().click();
  EXPECT_THAT(gateway.prompts().at(0).user, HasSubstr("Words in the file"));
  EXPECT_THAT(gateway.prompts().at(0).user, HasSubstr("A shore walk"));
  // The title described the handed-over recording, so choosing another one has to drop it from the
  // next prompt.
  EXPECT_THAT(gateway.prompts().at(1).user, Not(HasSubstr("A shore walk")));

  page->find(".modal-backdrop").click();
  EXPECT_FALSE(is_open());
  page->find_text("Repurpose", ".hearth-btn").click();
  // Opened again by its button, the window starts empty and keeps nothing of the handoff.
  EXPECT_EQ(chosen("Recording"), "None chosen");
}

}  // namespace
}  // namespace inkharbour
