/*
 * Checks how a model's plan is fitted to the request: clips are clamped, dropped or capped, texts
 * are cut to their network's limits, and slides and blog are tidied or removed.
 * resolve_repurpose_clips returns the new plan together with notes for the user, in a fixed order.
 * The FitText tests call fit_repurposed_text directly, which appends to a list of notes that the
 * caller owns.
 */
#include "src/repurpose/plan_checks.h"

#include <gmock/gmock.h>

#include <cmath>

namespace inkharbour {
namespace {

using enum Network;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Times = std::vector<std::pair<double, double>>;

/// The recording ends at 600 s, which is not where its last cue ends.
RepurposeRequest timed_request(std::vector<Network> networks = {tiktok}, size_t clips = 3) {
  return {.transcript = {{{"late", 500, 600}, {"early", 0, 10}}},
          .networks = std::move(networks),
          .clips = clips};
}

RepurposePlan plan_with_clips(const Times& times) {
  RepurposePlan plan;
  for (const auto& [start, end] : times) plan.clips.push_back({.start = start, .end = end, .caption = "c"});
  return plan;
}

TEST(PlanChecks, ClipsAreKeptWithinTheRecordingAndApart) {
  // Clips are taken in the order given. Times are clamped to 0 and 600, then a clip must last at
  // least 5 seconds and is cut to 180, so 100 to 400 ends at 280. An overlap is measured against
  // the later clip's own length: 20 to 50 shares 20 of its 30 seconds with 10 to 40 and goes,
  // while 25 to 55 shares 15, exactly half, and stays. Dropped clips neither block others nor use
  // up one of the three places.
  const std::pair<Times, Times> cases[] = {
      {{{590, 700}}, {{590, 600}}},
      {{{598, 700}, {700, 800}, {50, 20}, {10, 14.9}, {10, 15}}, {{10, 15}}},
      {{{-3, 20}, {100, 400}}, {{0, 20}, {100, 280}}},
      {{{10, 40}, {20, 50}, {25, 55}}, {{10, 40}, {25, 55}}},
      {{{10, 20}, {0, 100}, {30, 40}}, {{10, 20}, {0, 100}}},
      {{{NAN, 20}, {0, INFINITY}}, {}},
      {{{90, 99}, {0, 1}, {0, 9}, {20, 29}, {40, 49}}, {{90, 99}, {0, 9}, {20, 29}}},
  };
  for (const auto& [given, kept] : cases) {
    Times times;
    for (const auto& clip : resolve_repurpose_clips(plan_with_clips(given), timed_request()).plan.clips) {
      times.emplace_back(clip.start.value(), clip.end.value());
    }
    EXPECT_EQ(times, kept) << testing::PrintToString(given);
  }
}

TEST(PlanChecks, AClipNeedsACaptionAndEitherTimesOrAQuote) {
  const RepurposePlan plan{.clips = {{.start = 1, .quote = " q ", .hook = " h ", .caption = " no end "},
                                     {.start = 1, .end = 20, .quote = " ", .caption = "no quote"},
                                     {.start = 30, .end = 50, .quote = "q", .caption = " \n"}}};
  // With timed cues a clip needs both times, and a blank quote does no harm.
  EXPECT_THAT(resolve_repurpose_clips(plan, timed_request()).plan.clips, ElementsAre(plan.clips[1]));
  // Without cues the times mean nothing and are removed, so the quote has to locate the clip and
  // must not be blank. The caption is trimmed; quote and hook keep their blanks.
  EXPECT_THAT(resolve_repurpose_clips(plan, {.transcript = {.text = "t"}}).plan.clips,
              ElementsAre(Clip{.quote = " q ", .hook = " h ", .caption = "no end"}));
}

TEST(PlanChecks, TooFewClipsAreNotedWhenClipsWereWanted) {
  const auto notes = [](const Times& times, const RepurposeRequest& request) {
    return resolve_repurpose_clips(plan_with_clips(times), request).notes;
  };
  // Instagram wants clips as well as TikTok. The 9-second clip is the one usable of three asked
  // for.
  EXPECT_THAT(
      notes({{0, 9}}, timed_request({instagram})),
      ElementsAre("only 1 usable clip came back: the recording may be short, or the transcript thin"));
  EXPECT_THAT(notes({}, timed_request()), ElementsAre(StartsWith("only 0 usable clips came back")));
  EXPECT_THAT(notes({{0, 9}, {10, 19}}, timed_request({tiktok}, 2)), IsEmpty());
  // Three clips are enough to go without a note, even when eight were asked for.
  EXPECT_THAT(notes({{0, 9}, {10, 19}, {20, 29}}, timed_request({tiktok}, 8)), IsEmpty());
  EXPECT_THAT(notes({}, timed_request({linkedin, x})), IsEmpty());
}

TEST(PlanChecks, CaptionsAreFittedForTheClipsNetworkAndNotesComeInOrder) {
  // The lengths are one over the limits of 3000 and 280. The Instagram text loses two hashtags
  // first and, at 15 plus 2200 characters, is still too long, so it earns both notes.
  const RepurposePlan plan{.clips = {{.start = 0, .end = 9, .caption = "#a #b #c #d #e #f"}},
                           .linkedin = std::string(3001, 'l'),
                           .x = std::string(281, 'x'),
                           .instagram = "#a #b #c #d #e #f #g " + std::string(2200, 'i')};
  EXPECT_THAT(resolve_repurpose_clips(plan, timed_request({instagram})).notes,
              ElementsAre("the Instagram text had 6 hashtags; the first 5 were kept", StartsWith("only 1 "),
                          "the LinkedIn text was longer than 3000 characters and was shortened",
                          "the X text was longer than 280 characters and was shortened",
                          "the Instagram text had 7 hashtags; the first 5 were kept",
                          "the Instagram text was longer than 2200 characters and was shortened"));
  // The caption is shared by both networks here, so with TikTok in the request it keeps its six
  // hashtags.
  EXPECT_EQ(resolve_repurpose_clips(plan, timed_request({instagram, tiktok})).plan.clips, plan.clips);
}

TEST(PlanChecks, KeepsTenSlidesThatSaySomething) {
  // Blank entries are dropped before counting: eleven of the thirteen say something, and the
  // eleventh goes.
  const RepurposePlan plan{.slides = {" 1 ", "", "2", "3", "4", " \n", "5", "6", "7", "8", "9", "10", "11"}};
  EXPECT_THAT(resolve_repurpose_clips(plan, {}).plan.slides,
              ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10"));
}

TEST(PlanChecks, ABlogDraftMustBeWantedAndHaveABody) {
  const auto blog = [](std::string body, BlogMode mode) {
    return resolve_repurpose_clips({.blog = BlogDraft{.body = std::move(body)}}, {.blog = mode}).plan.blog;
  };
  // Blanks decide whether there is a body, but are not trimmed from one that is kept.
  EXPECT_EQ(blog(" Body ", BlogMode::outline), BlogDraft{.body = " Body "});
  EXPECT_EQ(blog("Body", BlogMode::none), std::nullopt);
  EXPECT_EQ(blog(" \n", BlogMode::draft), std::nullopt);
}

TEST(FitText, InstagramKeepsItsFirstFiveHashtags) {
  // A dropped hashtag takes the blank before it along, and a line left empty goes with its line
  // break. A lone "##" is no hashtag and doesn't count towards the five. The ideographic space
  // U+3000 separates hashtags like a plain blank. However many are dropped, there is one note.
  const std::pair<std::string, std::string> cases[] = {
      {"Hi\n\n#a #b #c #d #e\r\n#f #g", "Hi\n\n#a #b #c #d #e"},
      {"#a  #b #c #d #e #f and ## #é more \n#g text\n #h", "#a  #b #c #d #e and ## more\ntext"},
      {"#一\u3000#二\u3000#三\u3000#四\u3000#五\u3000#六\tend",
       "#一\u3000#二\u3000#三\u3000#四\u3000#五\tend"},
  };
  for (const auto& [text, fitted] : cases) {
    std::vector<std::string> notes;
    EXPECT_EQ(fit_repurposed_text(text, instagram, notes), fitted);
    EXPECT_EQ(notes.size(), 1);
  }
}

TEST(FitText, CutsAtASentenceElseAtAWord) {
  const auto a = [](size_t count) { return std::string(count, 'a'); };
  // The limit is 280 characters, not bytes. A sentence end is used when it keeps more than half:
  // 141 characters will do, 140 won't, and then the cut falls at a word and gets an ellipsis. The
  // stop in ".b" ends no sentence, as no blank follows, but one that is the 280th character does.
  // A paragraph break also counts as an end. Without a blank, 279 characters and the ellipsis
  // remain.
  const std::pair<std::string, std::string> cases[] = {
      {" é" + a(279) + " ", "é" + a(279)},
      {a(199) + ". " + a(20) + ".b " + a(80), a(199) + "."},
      {a(140) + "! " + a(200), a(140) + "!"},
      {a(139) + "? " + a(20) + "\u00a0 " + a(200), a(139) + "? " + a(20) + "…"},
      {a(150) + "\n\n" + a(200), a(150)},
      {a(279) + "." + a(9), a(279) + "."},
      {"é" + a(280), "é" + a(278) + "…"},
  };
  for (const auto& [text, fitted] : cases) {
    std::vector<std::string> notes;
    EXPECT_EQ(fit_repurposed_text(text, x, notes), fitted);
  }
}

}  // namespace
}  // namespace inkharbour
