/*
 * Builds the prompt for the model from a request and checks its wording, the fields it asks for
 * and the cut of a long transcript. Whole prompts are compared with fixture files, so a change of
 * wording has to be made there too. The other tests look at parts of the prompt and at the
 * transcript_cut flag.
 */
#include "src/repurpose/request.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using enum Network;

// Blanks at the fixture's end are trimmed, so the file may close with a line break that the prompt
// doesn't have.
std::string expected_prompt(std::string_view name) {
  return std::string(base::trim_end(test::read(test::copy_fixture("repurpose_prompts") / name)));
}

TEST(RepurposePrompt, ForATimedVideoAndEveryNetwork) {
  // X is listed twice on purpose. The "{0}" in the first cue would be taken for a placeholder if
  // the transcript ever became part of a format string.
  const auto prompt = build_repurpose_prompt({.media = "/talk.MKV",
                                              .transcript = {{{"Hello {0}", 1, 4}, {"Welcome back", 65, 70}}},
                                              .lang = "fr",
                                              .title = " Tides\n",
                                              .networks = {x, tiktok, linkedin, instagram, x},
                                              .clips = 4},
                                             {.system_prompt = " Be brief.\n"});
  EXPECT_EQ(prompt.system,
            "Be brief.\n\nYou repurpose one long recording into short-form content for social networks and a "
            "blog. Stay true to what is said in it: quote it, don't invent facts. Write entirely in French.");
  EXPECT_EQ(prompt.user, expected_prompt("timed.txt"));
}

TEST(RepurposePrompt, ForPlainTextAndAnOutline) {
  const RepurposeRequest request{
      .transcript = {.text = "Just words."}, .title = " ", .networks = {tiktok}, .blog = BlogMode::outline};
  EXPECT_EQ(build_repurpose_prompt(request, {}).user, expected_prompt("plain.txt"));
}

TEST(RepurposePrompt, AsksOnlyForWhatIsWanted) {
  // Title and summary are asked for even with no network. Instagram brings in clips and slides
  // besides its own text.
  const std::pair<std::vector<Network>, std::string> cases[] = {
      {{}, "title summary"},
      {{linkedin}, "title summary linkedin"},
      {{instagram}, "title summary clips slides instagram"},
  };
  for (const auto& [networks, expected] : cases) {
    const auto prompt = build_repurpose_prompt({.networks = networks, .blog = BlogMode::none}, {});
    std::vector<std::string_view> fields;
    for (const auto line : base::lines(prompt.user)) {
      // A field's line looks like - "title" and so on: split at the quotes, its name is the second
      // piece.
      if (line.starts_with("- ")) fields.push_back(base::split(line, "\"").at(1));
    }
    EXPECT_EQ(base::join(fields, " "), expected);
  }
}

TEST(RepurposePrompt, CutsALongTranscriptByCharacters) {
  // This is exactly the limit in characters but one byte more, as é takes two bytes. A cut by
  // bytes would split it.
  const auto longest = std::string(kTranscriptLimit - 1, 'a') + "é";
  for (const std::string more : {"", "z"}) {
    const auto prompt = build_repurpose_prompt({.transcript = {.text = longest + more}}, {});
    // With "z" added the text is one character over, and the cut leaves the same ending with no
    // ellipsis; the flag alone tells the two apart.
    EXPECT_TRUE(prompt.user.ends_with("Transcript:\n" + longest));
    EXPECT_EQ(prompt.transcript_cut, !more.empty());
  }
}

}  // namespace
}  // namespace inkharbour
