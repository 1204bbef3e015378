/*
 * Checks how addresses are told apart: web addresses by their scheme, web addresses found inside
 * running text, and addresses that point away from the site's own files. Each table row gives a
 * text and the answers expected of the functions together, so that they can't drift apart.
 */
#include "base/web_address.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(WebAddress, TellsWebAddressesFromEverythingElse) {
  struct Case {
    std::string_view text;
    size_t scheme_length;
    bool https;
  };
  const Case cases[] = {
      {"https://example.com/a", 8, true},
      {"http://example.com", 7, false},
      {"HTTPS://EXAMPLE.COM", 8, true},
      {"Http://example.com", 7, false},
      {"https://", 8, true},
      {"", 0, false},
      {"http", 0, false},
      {"https:", 0, false},
      {"http:example.com", 0, false},
      {"httpfoo", 0, false},
      {"//example.com/a.png", 0, false},
      {"ftp://example.com", 0, false},
      {"mailto:me@example.com", 0, false},
      {" https://example.com", 0, false},
      {"/blog/https://x", 0, false},
  };
  for (const auto& [text, scheme_length, https] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(web_scheme_length(text), scheme_length);
    EXPECT_EQ(is_web_address(text), scheme_length != 0);
    EXPECT_EQ(is_https_address(text), https);
  }
}

TEST(WebAddress, FindsAddressesInTextInAnyCase) {
  constexpr std::string_view text = "see http:x, httpx, HTTPS://a.example and http://b";
  EXPECT_EQ(find_web_address(text), text.find("HTTPS"));
  EXPECT_EQ(find_web_address(text, text.find("HTTPS") + 1), text.find("http://b"));
  EXPECT_EQ(find_web_address(text, text.size()), std::string_view::npos);
  EXPECT_EQ(find_web_address("no address here"), std::string_view::npos);
}

TEST(WebAddress, AddressesWithASchemeOrAHostNameNoFileOfTheSite) {
  struct Case {
    std::string_view address;
    std::optional<std::string> scheme;
    bool another_place;
  };
  // A scheme alone does not name another place, as mailto shows, and "//cdn.example.com" names one
  // without a scheme. An empty scheme, from ":x", differs from none, and a colon after a slash
  // starts no scheme.
  const Case cases[] = {
      {"https://example.com/a.png", "https", true},
      {"HTTPS://example.com/a.png", "https", true},
      {"DATA:image/png;base64,AAAA", "data", true},
      {"ftp://example.com/a.png", "ftp", true},
      {"//cdn.example.com/a.png", std::nullopt, true},
      {"a.png?from=http://x", std::nullopt, true},
      {"mailto:me@example.com", "mailto", false},
      {"java\tscript:alert(1)", "java\tscript", false},
      {":x", "", false},
      {"/images/a.png", std::nullopt, false},
      {"images/a:b.png", std::nullopt, false},
      {"data.png", std::nullopt, false},
      {"#top", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const auto& [address, scheme, another_place] : cases) {
    SCOPED_TRACE(address);
    EXPECT_EQ(address_scheme(address), scheme);
    EXPECT_EQ(names_another_place(address), another_place);
  }
}

}  // namespace
}  // namespace base
