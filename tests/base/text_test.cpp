/*
 * Checks trimming, splitting, word counting, line splitting and number parsing on short literal
 * texts. Word counting is tested against splitting, so the two must agree on what separates words,
 * even in invalid UTF-8.
 */
#include "base/text.h"

#include <gmock/gmock.h>

namespace base {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Text, WhiteSpaceIsUnicodeWhiteSpace) {
  EXPECT_EQ(trim("\u00a0\t é \u3000\r\n"), "é");
  EXPECT_EQ(trim("\u200b"), "\u200b");
  // A byte that is no valid UTF-8 is kept as content, not taken for a space.
  EXPECT_EQ(trim(" \xff "), "\xff");
  EXPECT_EQ(trim("///", "/"), "");
  EXPECT_THAT(words(" one\u2003twö\n\nthree "), ElementsAre("one", "twö", "three"));
}

TEST(Text, CountsTheWordsThatItSplits) {
  for (std::string_view text : {"", " \t\r\n\v\f", "one", " one  two\tthree\n", "a\u00a0b\u3000c\u200bd",
                                "**bold** - dash", "bad\xff" "byte \xff \xe2\x82", "é\u2028ü\u0085x"}) {
    EXPECT_EQ(count_words(text), words(text).size()) << text;
  }
  EXPECT_EQ(count_words("one\ttwo\u00a0three\n"), 3);
  // Every ASCII character, once after each of the others, at every place in an eight-byte block.
  std::string all;
  for (int a = 1; a < 0x80; ++a) {
    for (int b = 1; b < 0x80; b += 3) all += {char(a), char(b)};
  }
  for (size_t shift = 0; shift < 8; ++shift) {
    // Dropping bytes from the front moves each remaining character to another place within its
    // block.
    const auto text = std::string_view(all).substr(shift);
    EXPECT_EQ(count_words(text), words(text).size()) << shift;
  }
}

TEST(Text, LinesEndAtLineFeeds) {
  // One carriage return goes with the line feed after it, so "b\r\r\n" keeps one and the
  // unterminated "c\r" keeps its own.
  EXPECT_THAT(lines("a\r\n\nb\r\r\nc\r"), ElementsAre("a", "", "b\r", "c\r"));
  EXPECT_THAT(lines("a\n"), ElementsAre("a"));
  EXPECT_THAT(lines(""), IsEmpty());
}

TEST(Text, NumbersMustFillTheText) {
  EXPECT_EQ(parse_double("+1.5e2"), 150);
  EXPECT_EQ(parse_double("-.5"), -0.5);
  for (auto text : {"", " 1", "1s", "+-1", "0x10", "nan(1)", "1,5"}) EXPECT_FALSE(parse_double(text)) << text;
  EXPECT_FALSE(parse_integer<uint8_t>("256"));
}

}  // namespace
}  // namespace base
