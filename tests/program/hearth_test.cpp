/*
 * Sends real requests through http_request to servers that the test itself runs, and compares both
 * what came back and what the servers received. An answer of whatever status shown here comes back
 * as a status and a body; when there is no usable answer the result is nullopt. The fake servers
 * match a path without its query, and keep the requests in the order they came.
 */
#include "src/program/hearth.h"

#include <gtest/gtest.h>

#include "tests/support/fake_server.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;
using hearthframe::HttpMethod;
using hearthframe::HttpResponse;

TEST(HttpHook, SendsAContentTypeOnlyWithABody) {
  test::FakeServer server;
  // The byte 0xff is never valid in UTF-8. It is expected back as the replacement character
  // U+FFFD, so that the body is always valid text.
  server.on("GET", "/regions", test::Reply{.status = 404, .body = "gone \xff"});
  server.on("POST", "/ping", test::Reply{.status = 201, .body = "ok"});

  EXPECT_EQ(
      http_request({.url = server.url("/regions?a=1"), .user_agent = "app/1 (regions)", .timeout = 60s}),
      (HttpResponse{404, "gone \uFFFD"}));
  // The fields are given by position: method, address, user agent, headers, body, timeout. The
  // body is what brings in the JSON content type, as no header asks for it.
  EXPECT_EQ(
      http_request({HttpMethod::Post, server.url("/ping"), "app/1 (ping)", {{"X-Task", "t"}}, "{}", 60s}),
      (HttpResponse{201, "ok"}));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].target, "/regions?a=1");
  EXPECT_EQ(requests[0].header("user-agent"), "app/1 (regions)");
  EXPECT_EQ(requests[0].header("content-type"), "");
  EXPECT_EQ(requests[1].header("x-task"), "t");
  EXPECT_EQ(requests[1].header("content-type"), "application/json");
  EXPECT_EQ(requests[1].body, "{}");
}

TEST(HttpHook, KeepsTheMakersRedirectsSecure) {
  test::FakeServer maker, near;
  test::FakeElsewhere elsewhere;
  // One address leads to a plain http host elsewhere, the other to a second server of this test,
  // so that a refusal can be told from not following redirects at all.
  maker.on("GET", "/away", test::Reply{302, "", {{"Location", "http://maker.example/latest.json"}}});
  maker.on("GET", "/near", test::Reply{302, "", {{"Location", near.url("/latest.json")}}});
  elsewhere.on("GET", "http://maker.example/latest.json", test::Reply{.body = "chosen on the way"});
  near.on("GET", "/latest.json", test::Reply{.body = "near"});

  const auto ask = [](std::string url, hearthframe::Redirects redirects) {
    return http_request({.url = std::move(url), .timeout = 60s, .redirects = redirects});
  };
  // A refused redirect gives nothing, not the 302 answer itself.
  EXPECT_EQ(ask(maker.url("/away"), hearthframe::Redirects::secure), std::nullopt);
  EXPECT_EQ(ask(maker.url("/near"), hearthframe::Redirects::secure), (HttpResponse{200, "near"}));
  // Has to come before the last request, which does reach that host. It shows that the refusal
  // happens before anything is sent there.
  EXPECT_TRUE(elsewhere.requests().empty());
  EXPECT_EQ(ask(maker.url("/away"), hearthframe::Redirects::anywhere),
            (HttpResponse{200, "chosen on the way"}));
}

TEST(HttpHook, GivesNothingWhenNoAnswerComes) {
  test::FakeServer server;
  server.on("GET", "/slow", test::Reply{.delay = 60s});
  // 17 << 20 is 17,825,792 bytes, sent in pieces of 1,048,576. The request for it below has a full
  // minute, so its size and not the clock is meant to end it.
  server.on("GET", "/endless", test::Reply{.body = std::string(size_t{17} << 20, 'x'), .piece = 1 << 20});
  for (const std::string& url :
       {std::string("not an address"), std::string(test::kClosedUrl), server.url("/slow")}) {
    // An address that can't be parsed, a refused connection and a server that stays silent past 50
    // ms all look the same to the caller.
    EXPECT_EQ(http_request({.url = url, .timeout = 50ms}), std::nullopt) << url;
  }
  EXPECT_EQ(http_request({.url = server.url("/endless"), .timeout = 60s}), std::nullopt);
}

}  // namespace
}  // namespace inkharbour
