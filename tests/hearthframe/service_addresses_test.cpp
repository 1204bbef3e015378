/*
 * Checks which service addresses are accepted, namely https or plain http to the loopback
 * interface, and where the usage ping goes.
 */
#include "hearthframe/src/service_addresses.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

TEST(SecureServiceUrl, IsHttpsOrPlainHttpToThisComputer) {
  for (const char* url : {"https://tovelund.example/ping", "HTTPS://x", "http://127.0.0.1:8080/ping?a=1",
                          "http://127.1.2.3", "http://localhost/x", "http://[::1]:80/x", "http://127.0.0.1#x"})
    EXPECT_TRUE(is_secure_service_url(url)) << url;
  for (const char* url : {"http://tovelund.example/ping", "http://127.0.0.1.example/", "http://128.0.0.1/",
                          "http://127.0.0.256/", "http://127.0.0.1@tovelund.example/", "http://user@127.0.0.1/",
                          "http://[::2]/", "ftp://127.0.0.1/", "", "127.0.0.1"})
    EXPECT_FALSE(is_secure_service_url(url)) << url;
}

TEST(UsagePingUrl, FollowsTheMakersSiteUnlessSetItself) {
  // Both variables are cleared first, as values from the surrounding environment would hide the
  // default.
  test::set_env("TOVELUND_PING_URL", std::nullopt);
  test::set_env("TOVELUND_SITE_URL", std::nullopt);
  EXPECT_EQ(usage_ping_url(), "https://tovelund.example/ping");
  test::set_env("TOVELUND_SITE_URL", "https://maker.example/");
  EXPECT_EQ(usage_ping_url(), "https://maker.example/ping");
  // The ping's own address wins over the site that is still set, and is used whole apart from the
  // blanks around it.
  test::set_env("TOVELUND_PING_URL", " https://count.example/p?k=1 ");
  EXPECT_EQ(usage_ping_url(), "https://count.example/p?k=1");
}

}  // namespace
}  // namespace hearthframe
