/*
 * Checks that a usage batch counts as delivered only if the answer comes from a permitted address:
 * a redirect to plain http on another host is not followed, one to a second server on this
 * computer is.
 */
#include "hearthframe/src/detail/usage_ping.h"

#include <gmock/gmock.h>

#include "tests/support/fake_server.h"
#include "tests/support/registered_app.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using testing::SizeIs;

TEST(UsagePing, TakesTheMakersAnswerOnlyFromWhereItAsked) {
  const test::RegisteredApp app{{.id = "inkharbour", .version = "0.1.61", .http = test::send_request}};
  test::FakeServer maker, near;
  test::FakeElsewhere elsewhere;
  // This host would answer with success, so a failed send can only mean that the redirect was
  // refused.
  elsewhere.on("GET", "http://maker.example/ping", test::Reply{.status = 204});
  near.on("GET", "/ping", test::Reply{.status = 204});
  const UsageBatch batch{.lines = {{.n = "app_started", .t = 1, .l = "l", .av = "0.1.61"}},
                         .install_id = "i"};

  maker.on("GET", "/ping", test::Reply{302, "", {{"Location", "http://maker.example/ping"}}});
  test::set_env("TOVELUND_PING_URL", maker.url("/ping"));
  EXPECT_FALSE(send_usage_batch(batch, 1)) << "the events stay, to be sent again";
  EXPECT_TRUE(elsewhere.requests().empty());

  // Replaces the first redirect; the unchanged batch now gets through.
  maker.on("GET", "/ping", test::Reply{302, "", {{"Location", near.url("/ping")}}});
  EXPECT_TRUE(send_usage_batch(batch, 1));
  EXPECT_THAT(near.requests(), SizeIs(1));
}

}  // namespace
}  // namespace hearthframe
