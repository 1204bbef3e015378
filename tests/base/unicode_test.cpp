#include "base/unicode.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(Unicode, FindsInvalidBytesAtAnyPosition) {
  for (std::string bad : {"\xff", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82"}) {
    for (size_t lead = 0; lead < 20; ++lead) {
      EXPECT_FALSE(is_valid_utf8(std::string(lead, 'a') + bad + std::string(19 - lead, 'a')));
    }
  }
  EXPECT_TRUE(is_valid_utf8("plain words, clichés and 🎉 and more plain words"));
  EXPECT_EQ(lossy_utf8("a\xe2\x82z"), "a\uFFFDz");
}

TEST(Unicode, CountsCutsAndFoldsByCharacter) {
  EXPECT_EQ(char_count("é🎉x"), 3);
  EXPECT_EQ(first_chars("é🎉x", 2), "é🎉");
  EXPECT_EQ(last_chars("é🎉x", 2), "🎉x");
  EXPECT_EQ(last_chars("é", 5), "é");
  EXPECT_EQ(to_lower("ÉTÉ ΟΔΟΣ I"), "été οδος i");
  EXPECT_TRUE(is_alphanumeric(U'語') && is_alphanumeric(U'½'));
  EXPECT_FALSE(is_alphanumeric(U'_') || is_alphanumeric(U'🎉'));
}

}  // namespace
}  // namespace base
