#include "platform/http.h"

#include "tests/support/fake_server.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using test::must;
using test::Reply;

TEST(Http, SendsWhatItIsGivenAndNoMore) {
  test::FakeServer server;
  server.on("PUT", "/a%2Fb", Reply{418, "short and stout", {{"X-Left", "3"}}});
  const auto response = must(
      send({.method = "PUT", .url = server.url("/a%2Fb?q=1"), .headers = {{"api-key", "k"}}, .body = "é"}));
  EXPECT_EQ(response.status, 418);
  EXPECT_EQ(response.body, "short and stout");
  EXPECT_EQ(response.header("x-left"), "3");

  const auto request = server.requests().at(0);
  EXPECT_EQ(request.target, "/a%2Fb?q=1");
  EXPECT_EQ(request.body, "é");
  EXPECT_EQ(request.header("api-key"), "k");
  EXPECT_EQ(request.header("content-type"), "");
}

TEST(Http, RedirectsStayOnTheWebAndKeepCredentialsHome) {
  test::FakeServer server, other;
  test::write("secret", "s");
  server.on("GET", "/away", Reply{302, "", {{"Location", other.url("/here")}}});
  server.on("GET", "/file",
            Reply{302, "", {{"Location", "file://" + (test::sandbox() / "secret").string()}}});
  server.on("GET", "/loop", Reply{302, "", {{"Location", "/loop"}}});
  other.on("GET", "/here", Reply{200, "arrived"});

  EXPECT_EQ(must(send({.url = server.url("/away"), .headers = {{"Authorization", "Bearer k"}}})).body,
            "arrived");
  EXPECT_EQ(other.requests().at(0).header("authorization"), "");
  EXPECT_FALSE(send({.url = server.url("/file")}));
  EXPECT_FALSE(send({.url = server.url("/loop")}));
}

TEST(Http, ACertificateThatNobodyVouchesForIsRefused) {
  test::FakeServer server(test::Transport::self_signed_tls);
  EXPECT_THAT(test::error_of(send({.url = server.url("/")})), testing::HasSubstr("certificate"));
  EXPECT_THAT(server.requests(), testing::IsEmpty());
}

TEST(Http, TellsATimeOutFromOtherFailures) {
  test::FakeServer server;
  server.on("GET", "/slow", Reply{.delay = 60s});
  EXPECT_EQ(send({.url = server.url("/slow"), .timeout = 50ms}).error().code, std::errc::timed_out);
  EXPECT_NE(send({.url = test::kClosedUrl}).error().code, std::errc::timed_out);
}

TEST(Http, OnlyAnErrorsBodyMayBreakOff) {
  test::FakeServer server;
  const std::map<std::string, std::string> chunked{{"Transfer-Encoding", "chunked"}};
  server.on("GET", "/ok", Reply{200, "no chunk", chunked});
  server.on("GET", "/error", Reply{503, "no chunk", chunked});
  for (const bool optional : {false, true}) {
    EXPECT_THAT(test::error_of(send({.url = server.url("/ok"), .body_optional = optional})),
                testing::StartsWith("the answer broke off: "));
  }
  EXPECT_THAT(test::error_of(send({.url = server.url("/error")})),
              testing::StartsWith("the answer broke off: "));
  const auto error = must(send({.url = server.url("/error"), .body_optional = true}));
  EXPECT_EQ(error.status, 503);
  EXPECT_EQ(error.body, "");
}

TEST(Http, RefusesWhatCouldLeakOrForge) {
  test::FakeServer server;
  EXPECT_FALSE(send({.url = server.url("/"), .headers = {{"api-key", "k\r\nX-Forged: 1"}}}));
  EXPECT_FALSE(send({.url = server.url("/").substr(std::size("http://") - 1)}));
  EXPECT_THAT(server.requests(), testing::IsEmpty());
}

}  // namespace
}  // namespace platform::http
