/*
 * Checks UTF-8 validation, decoding, hex escapes and the character-wise text functions. Validation
 * and decoding are held against ICU over a large set of byte sequences, while the other functions
 * are checked on chosen edge cases.
 */
#include "base/unicode.h"

#include <gmock/gmock.h>
#include <unicode/utf8.h>

#include <cstring>
#include <optional>

namespace base {
namespace {

TEST(Unicode, FindsInvalidBytesAtAnyPosition) {
  // In turn a byte that can never occur, an overlong form of zero, an encoded surrogate, and a
  // three-byte character that lacks its last byte.
  for (std::string bad : {"\xff", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82"}) {
    for (size_t lead = 0; lead < 20; ++lead) {
      EXPECT_FALSE(is_valid_utf8(std::string(lead, 'a') + bad + std::string(19 - lead, 'a')));
    }
  }
  EXPECT_TRUE(is_valid_utf8("plain words, clichés and 🎉 and more plain words"));
  EXPECT_EQ(lossy_utf8("a\xe2\x82z"), "a\uFFFDz");
}

/// Whether ICU decodes every character of the bytes.
bool decodes(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
    UChar32 c;
    U8_NEXT(bytes, at, static_cast<int32_t>(text.size()), c);
    // U8_NEXT gives a negative value for an ill-formed sequence, and it moves the index on in any
    // case, so the loop would end even without this return.
    if (c < 0) return false;
  }
  return true;
}

TEST(Unicode, TakesExactlyTheSequencesThatIcuDecodes) {
  // Every lead byte with every second byte, and the bytes of the edges after them, cut off anywhere and
  // with ASCII on both sides (so that the word-wide skip meets them at every place).
  constexpr uint8_t kEdges[] = {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0};
  size_t valid = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int second = 0; second <= 0xFF; ++second) {
      for (uint8_t third : kEdges) {
        for (uint8_t fourth : kEdges) {
          // Spreads the sequences over the offsets 0 to 8. For example 0xC3 and 0xA9 add up to
          // 364, which leaves 4.
          const size_t start = (lead + second) % 9;
          char text[24] = "aaaaaaaaa";
          const char sequence[] = {static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                                   static_cast<char>(fourth)};
          for (size_t length = 1; length <= 4; ++length) {
            std::memcpy(text + start, sequence, length);
            // Each longer sequence overwrites the last tail, and the bytes before start stay 'a'.
            // At most 8 + 4 + 9 = 21 bytes are used of the 24.
            std::memcpy(text + start + length, "bcdefghij", 9);
            const std::string_view bytes(text, start + length + 9);
            const bool decoded = decodes(bytes);
            valid += decoded;
            ASSERT_EQ(is_valid_utf8(bytes), decoded) << testing::PrintToString(std::string(bytes));
            // The character at the sequence, as ICU decodes it there.
            size_t at = start;
            const auto c = decode_sequence_at(bytes, at);
            int32_t icu_at = static_cast<int32_t>(start);
            UChar32 icu_c;
            U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), icu_at, static_cast<int32_t>(bytes.size()), icu_c);
            ASSERT_EQ(c.has_value(), icu_c >= 0) << testing::PrintToString(std::string(bytes));
            // On success the position moves past the character, as ICU's does; on failure it must
            // stay at start, although ICU's index has moved.
            ASSERT_EQ(at, c ? static_cast<size_t>(icu_at) : start);
            if (c) {
              ASSERT_EQ(*c, static_cast<char32_t>(icu_c));
            }
          }
        }
      }
    }
  }
  // Without one valid sequence the comparisons above would have agreed on refusals alone.
  EXPECT_GT(valid, 0u);
}

TEST(Unicode, ReadsAnEscapesHexDigitsAsAScalarValue) {
  const struct {
    const char* digits;
    std::optional<char32_t> value;
  } cases[] = {
      {"41", U'A'},        {"00e9", U'é'},     {"0001F389", U'🎉'}, {"10FFFF", U'\U0010FFFF'},
      {"D7FF", U'\uD7FF'}, {"D800", {}},      {"dfff", {}},        {"110000", {}},
      {"4", {}},           {"", {}},           {"4g", {}},          {"+41", {}},
      {"000000041", {}},
  };
  // D7FF and 10FFFF are the last values before a refused range. Nine digits are refused even where
  // the value, 0x41, would fit.
  for (const auto& [digits, value] : cases) EXPECT_EQ(hex_scalar_value(digits), value) << digits;
}

TEST(Unicode, CountsCutsAndFoldsByCharacter) {
  EXPECT_EQ(char_count("é🎉x"), 3);
  EXPECT_EQ(first_chars("é🎉x", 2), "é🎉");
  EXPECT_EQ(last_chars("é🎉x", 2), "🎉x");
  EXPECT_EQ(last_chars("é", 5), "é");
  // The capital sigma at the end of a word becomes ς, not σ, so lower-casing must look at the
  // letters around it.
  EXPECT_EQ(to_lower("ÉTÉ ΟΔΟΣ I"), "été οδος i");
  EXPECT_TRUE(is_alphanumeric(U'語') && is_alphanumeric(U'½'));
  EXPECT_FALSE(is_alphanumeric(U'_') || is_alphanumeric(U'🎉'));
}

}  // namespace
}  // namespace base
