/*
 * Checks that encoding leaves no character with a meaning in an address, and that decoding touches
 * only complete escapes.
 */
#include "base/percent_encoding.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(PercentEncoding, LeavesNothingThatCouldChangeAnAddress) {
  // ".." alone is escaped because it would mean the parent directory; in "../x" escaping the slash
  // is enough.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"My-post_1.~x", "My-post_1.~x"},
      {"a/b?c#d&e=f+g h%", "a%2Fb%3Fc%23d%26e%3Df%2Bg%20h%25"},
      {"é\n", "%C3%A9%0A"},
      {"..", "%2E%2E"},
      {"../x", "..%2Fx"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(percent_encode(text), encoded);
}

TEST(PercentEncoding, DecodesOnlyWholeEscapes) {
  EXPECT_EQ(percent_decode("%C3%a9t%C3%A9%20a+b"), "été a+b");
  // `%00` is a whole escape but stays as written too.
  EXPECT_EQ(percent_decode("100% %zz %-1 %00 %4"), "100% %zz %-1 %00 %4");
}

}  // namespace
}  // namespace base
