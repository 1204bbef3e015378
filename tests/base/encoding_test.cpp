/*
 * Checks hex and Base64 in both directions, and that the decoders accept only the strict form:
 * whole pairs of digits for hex, full padding and the standard alphabet for Base64.
 */
#include "base/encoding.h"

#include "tests/support/results.h"

namespace base {
namespace {

using test::must;

TEST(Hex, RoundTripsAndRefusesWhatIsNoHex) {
  // The explicit length keeps the leading zero byte, where a C string would end.
  const std::string bytes("\x00\x7f\xab\xff", 4);
  EXPECT_EQ(hex_encode(bytes), "007fabff");
  EXPECT_EQ(must(hex_decode("007FaBff")), bytes);
  EXPECT_EQ(must(hex_decode("")), "");
  // Signs, blanks and "0x" are here because common number parsers accept them.
  for (const auto* text : {"abc", "0g", "a:", "-1", "+1", " 1", "0x"}) EXPECT_FALSE(hex_decode(text)) << text;
}

TEST(Base64, PadsEveryLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64_encode(bytes), text);
    EXPECT_EQ(must(base64_decode(text)), bytes);
  }
  EXPECT_EQ(base64_url_encode("\xfb\xff"), "-_8");
}

TEST(Base64, RoundTripsLongInput) {
  std::string bytes;
  // Seven is odd, so the bytes run through all 256 values before they repeat.
  for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i * 7);
  EXPECT_TRUE(must(base64_decode(base64_encode(bytes))) == bytes);
}

TEST(Base64, RefusesOtherForms) {
  for (const auto* text : {"Zg", "Z===", "====", "Zg==Zg==", "Zm9\n", " Zm9", "-_8="}) {
    EXPECT_FALSE(base64_decode(text)) << text;
  }
}

}  // namespace
}  // namespace base
