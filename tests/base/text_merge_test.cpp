/*
 * Checks a three-way merge: two edited texts are joined by way of the base they both came from, or
 * the result is empty when the edits collide. The unit is the line unless `MergeUnit::characters`
 * is passed, which lets edits within one line go together. The last test covers long texts, both
 * with few changes and with nothing in common.
 */
#include "base/text_merge.h"

#include <gmock/gmock.h>

namespace base {
namespace {

// `what` is printed when a row fails.
struct MergeCase {
  std::string_view what;
  std::string_view base, ours, theirs;
  std::optional<std::string_view> merged;  ///< None: they collide.
};

TEST(TextMerge, TakesChangesToDifferentLinesAndCollidesOnTheSameOnes) {
  // Edits collide when they touch the same lines, not when they merely meet: with the base "one,
  // two", a change of the first line and typing in the second give "uno, two typed". The same
  // change on both sides is taken once. Two additions at one place collide although no base line
  // is lost, as nothing says which goes first.
  const MergeCase cases[] = {
      {"nothing changed", "a\nb\n", "a\nb\n", "a\nb\n", "a\nb\n"},
      {"only ours", "a\nb\n", "a\nB\n", "a\nb\n", "a\nB\n"},
      {"only theirs", "a\nb\n", "a\nb\n", "A\nb\n", "A\nb\n"},
      {"different lines", "one\ntwo\nthree\nfour\n", "one\ntwo\nthree\nfour and more", "ONE\ntwo\nthree\nfour\n",
       "ONE\ntwo\nthree\nfour and more"},
      {"next to each other", "one\ntwo\n", "one\ntwo typed", "uno\ntwo\n", "uno\ntwo typed"},
      {"a line added above, typing at the end", "title\n\nbody", "title\n\nbody typed",
       "title\n\nNew paragraph.\n\nbody", "title\n\nNew paragraph.\n\nbody typed"},
      {"lines removed apart", "a\nb\nc\nd\ne\n", "b\nc\nd\ne\n", "a\nb\nc\nd\n", "b\nc\nd\n"},
      {"the same change on both sides", "a\nb\nc\n", "a\nB\nc\n", "a\nB\nc\n", "a\nB\nc\n"},
      {"the same line changed apart", "a\nb\nc\n", "a\nbe\nc\n", "a\nbee\nc\n", std::nullopt},
      {"both add at the end", "a\n", "a\nours\n", "a\ntheirs\n", std::nullopt},
      {"theirs replaces all", "a\nb\n", "a\nb typed\n", "other\n", std::nullopt},
      {"ours deletes what theirs changes", "a\nb\nc\n", "a\nc\n", "a\nB\nc\n", std::nullopt},
      {"empty base", "", "mine", "yours", std::nullopt},
  };
  for (const MergeCase& merge : cases) {
    EXPECT_EQ(merge_texts(merge.base, merge.ours, merge.theirs), merge.merged) << merge.what;
    // Which side is which does not matter where they go together.
    if (merge.merged) {
      EXPECT_EQ(merge_texts(merge.base, merge.theirs, merge.ours), merge.merged) << merge.what;
    }
  }
}

TEST(TextMerge, ByCharactersKeepsKeysTypedBesideAChangeInTheSameLine) {
  // By lines this would collide, since both sides change the only line. By characters "very " goes
  // in before "high" and " It" after the full stop.
  EXPECT_EQ(merge_texts("The tide is high.", "The tide is high. It", "The tide is very high.",
                        MergeUnit::characters),
            "The tide is very high. It");
  EXPECT_EQ(merge_texts("The tide is high.", "The tide is high. It", "The tide is high.",
                        MergeUnit::characters),
            "The tide is high. It");
  // A character of several bytes is one unit: two different ones at one place collide.
  EXPECT_EQ(merge_texts("caf", "café", "cafè", MergeUnit::characters), std::nullopt);
  // Two insertions in one line, each right behind a character of two bytes, keep apart.
  EXPECT_EQ(merge_texts("é à", "é! à", "é à?", MergeUnit::characters), "é! à?");
  // Both sides typed the same letter at the same place, so it is taken once and the result is not
  // "xxab".
  EXPECT_EQ(merge_texts("ab", "xab", "xab", MergeUnit::characters), "xab");
  // Typed right after what was changed elsewhere.
  EXPECT_EQ(merge_texts("water. Low", "water. Lowe", "Low water.", MergeUnit::characters), std::nullopt);
  // The exclamation mark follows a word that the other side replaced, so there is no place left to
  // put it.
  EXPECT_EQ(merge_texts("high tide", "high! tide", "low tide", MergeUnit::characters), std::nullopt);
}

TEST(TextMerge, MergesLongTextsWithFewChangesAndGivesUpOnTextsWithNothingInCommon) {
  std::string base;
  // This makes more than 500,000 characters, so the merge by characters below also has to cope
  // with a long text that has few changes.
  for (int line = 0; line < 20000; ++line) base += "Line " + std::to_string(line) + " of a long post.\n";
  std::string ours = base + "typed at the end";
  std::string theirs = base;
  theirs.replace(theirs.find("Line 7 "), 4, "LINE");
  std::string merged = theirs + "typed at the end";
  EXPECT_EQ(merge_texts(base, ours, theirs), merged);
  EXPECT_EQ(merge_texts(base, ours, theirs, MergeUnit::characters), merged);

  std::string scrambled;
  // 5003 is prime, so this yields 5,000 different numbers in a mixed order: 0, 2916, 829 and so
  // on. None of these lines equals one of the base.
  for (int line = 0; line < 5000; ++line) scrambled += std::to_string(line * 7919 % 5003) + "\n";
  EXPECT_EQ(merge_texts(base, base + "x\n", scrambled), std::nullopt);
}

}  // namespace
}  // namespace base
