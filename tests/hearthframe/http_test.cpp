/*
 * Sends simple GETs through the hook of the registered application and checks which answers give a
 * body. The registration outlives a single test, so the fixture clears it before and after each
 * one.
 */
#include "hearthframe/src/http.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "hearthframe/src/identity.h"

namespace hearthframe {
namespace {

using namespace std::chrono_literals;

/// Answers with the status that the address names, and the User-Agent as the body.
std::optional<HttpResponse> echo_hook(const HttpRequest& request) {
  // An address such as "none" isn't a number, so the hook gives no response at all, like a request
  // that failed.
  const auto status = base::parse_integer<uint16_t>(request.url);
  if (!status) return std::nullopt;
  return HttpResponse{*status, request.user_agent};
}

class NetGet : public testing::Test {
  void SetUp() override { unregister_app(); }
  void TearDown() override { unregister_app(); }
};

TEST_F(NetGet, GivesNothingBeforeAnApplicationIsRegistered) {
  EXPECT_EQ(net_get("200", "regions", 1s), std::nullopt);
}

TEST_F(NetGet, SpeaksForTheApplicationRegisteredFirst) {
  register_app({.id = "first", .version = "1.2", .http = echo_hook});
  // The second registration leaves the first in force, so "second/9" must not appear.
  register_app({.id = "second", .version = "9", .http = echo_hook});
  EXPECT_EQ(net_get("200", "two words", 1s), "first/1.2 (two words)");
}

TEST_F(NetGet, GivesABodyOnlyForASuccess) {
  register_app({.id = "app", .version = "1", .http = echo_hook});
  // Both ends of the success range count: 200 and 299 give a body, 199 and 300 don't.
  for (const char* answer : {"200", "204", "299"}) EXPECT_TRUE(net_get(answer, "notice", 1s)) << answer;
  for (const char* answer : {"199", "300", "304", "404", "none"})
    EXPECT_FALSE(net_get(answer, "notice", 1s)) << answer;
}

}  // namespace
}  // namespace hearthframe
