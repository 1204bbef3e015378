/*
 * Checks what http::send puts on the wire, which answers it accepts and when it gives up. Fake
 * servers play the peers: a test registers replies by method and path, sends a request, then looks
 * at the result and often at what the server received. That second look matters for refusals,
 * since an error alone would not show that nothing left this machine. The later tests cover limits
 * on size and silence, and keeping requests off plain http to other hosts.
 */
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
  // 418 is an error status, yet it comes back as a response and not as a failed send. The %2F must
  // arrive as it is, since decoding it would ask for /a/b instead.
  server.on("PUT", "/a%2Fb", Reply{418, "short and stout", {{"X-Left", "3"}}});
  const auto response = must(
      send({.method = "PUT", .url = server.url("/a%2Fb?q=1"), .headers = {{"api-key", "k"}}, .body = "é"}));
  EXPECT_EQ(response.status, 418);
  EXPECT_EQ(response.body, "short and stout");
  // Sent as "X-Left" and asked for as "x-left": header names are matched without regard to case.
  EXPECT_EQ(response.header("x-left"), "3");

  const auto request = server.requests().at(0);
  EXPECT_EQ(request.target, "/a%2Fb?q=1");
  EXPECT_EQ(request.body, "é");
  EXPECT_EQ(request.header("api-key"), "k");
  // The request has a body but named no content type, and none may be made up for it.
  EXPECT_EQ(request.header("content-type"), "");
}

TEST(Http, RedirectsStayOnTheWebAndKeepCredentialsHome) {
  test::FakeServer server, other;
  // The file really exists, so a missing file cannot be the reason why the redirect to it fails.
  test::write("secret", "s");
  server.on("GET", "/away", Reply{302, "", {{"Location", other.url("/here")}}});
  server.on("GET", "/file",
            Reply{302, "", {{"Location", "file://" + (test::sandbox() / "secret").string()}}});
  server.on("GET", "/loop", Reply{302, "", {{"Location", "/loop"}}});
  other.on("GET", "/here", Reply{200, "arrived"});

  EXPECT_EQ(must(send({.url = server.url("/away"), .headers = {{"Authorization", "Bearer k"}}})).body,
            "arrived");
  // The other server counts as a different place, so the redirect is followed but the
  // Authorization header stays behind.
  EXPECT_EQ(other.requests().at(0).header("authorization"), "");
  EXPECT_FALSE(send({.url = server.url("/file")}));
  // This address redirects to itself, so the number of redirects followed must have an end.
  EXPECT_FALSE(send({.url = server.url("/loop")}));
}

TEST(Http, ACertificateThatNobodyVouchesForIsRefused) {
  test::FakeServer server(test::Transport::self_signed_tls);
  EXPECT_THAT(test::error_of(send({.url = server.url("/")})), testing::HasSubstr("certificate"));
  // The connection must fail before the request is sent, so the server has seen nothing.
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
  // The replies claim to be chunked, but "no chunk" does not start with a chunk size, so reading
  // fails after the status and headers have arrived.
  const std::map<std::string, std::string> chunked{{"Transfer-Encoding", "chunked"}};
  server.on("GET", "/ok", Reply{200, "no chunk", chunked});
  server.on("GET", "/error", Reply{503, "no chunk", chunked});
  // body_optional changes nothing for a 200, whose broken body is an error either way.
  for (const bool optional : {false, true}) {
    EXPECT_THAT(test::error_of(send({.url = server.url("/ok"), .body_optional = optional})),
                testing::StartsWith("the answer broke off: "));
  }
  EXPECT_THAT(test::error_of(send({.url = server.url("/error")})),
              testing::StartsWith("the answer broke off: "));
  // With an error status and body_optional, the status survives and the body is empty.
  const auto error = must(send({.url = server.url("/error"), .body_optional = true}));
  EXPECT_EQ(error.status, 503);
  EXPECT_EQ(error.body, "");
}

TEST(Http, ReadsAnAnswerOnlyUpToItsLimit) {
  test::FakeServer server;
  // One byte more than the default limit, so an answer cut off at the limit cannot pass for a
  // whole one.
  const std::string body(kAnswerLimit + 1, 'x');
  server.on("GET", "/endless", Reply{.body = body, .piece = 1 << 20});  // No length given beforehand.
  server.on("GET", "/announced", Reply{.body = std::string(4096, 'x')});
  server.on("GET", "/headers", Reply{.headers = {{"X-Filler", std::string(4096, 'x')}}});
  server.on("GET", "/small", Reply{.body = "fine"});

  const auto too_large = send({.url = server.url("/endless")});
  EXPECT_EQ(too_large.error().code, kAnswerTooLarge);
  EXPECT_EQ(too_large.error().message, "the answer was larger than 16 MiB");
  // The second reply has no body, just a header of 4096 bytes, so headers count towards the 1024
  // allowed as well.
  for (const auto* path : {"/announced", "/headers"}) {
    EXPECT_EQ(send({.url = server.url(path), .answer_limit = 1024}).error().code, kAnswerTooLarge) << path;
  }
  EXPECT_EQ(must(send({.url = server.url("/small"), .answer_limit = 1024})).body, "fine");
  // A status is all it takes, so the body's weight does not matter.
  EXPECT_TRUE(send({.url = server.url("/endless"), .answer_limit = 1024, .status_only = true}));
}

TEST(Http, GivesUpOnAPeerThatFallsSilent) {
  test::FakeServer server;
  server.on("GET", "/silent", Reply{.delay = 1h});
  // Eight single bytes, 200 ms apart, take about a second and a half in all, but no gap comes near
  // the 1500 ms allowed below.
  server.on("GET", "/trickle", Reply{.body = std::string(8, 'x'), .piece = 1, .pause = 200ms});

  const auto silent = send({.url = server.url("/silent"), .quiet_limit = 300ms});
  EXPECT_EQ(silent.error().code, kWentQuiet);
  // Slow is not silent.
  EXPECT_EQ(must(send({.url = server.url("/trickle"), .quiet_limit = 1500ms})).body, "xxxxxxxx");
}

TEST(Http, SendsSecretsUnencryptedOnlyToThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"https://blog.example/wp-json", true},  {"http://127.0.0.1:8080/x", true},
      {"http://127.3.4.5/", true},             {"HTTP://LOCALHOST/", true},
      {"http://[::1]:99/", true},              {"http://blog.example/wp-json", false},
      {"http://127.0.0.1.blog.example/", false}, {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},             {"blog.example", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(is_encrypted_or_local(url), allowed) << url;

  const auto refused = send({.url = "http://blog.example/", .carries_secret = true});
  EXPECT_EQ(refused.error().code, kUnencrypted);
  test::FakeServer server;
  EXPECT_TRUE(send({.url = server.url("/"), .carries_secret = true}));

  // Nor does a redirect from this machine take it elsewhere in the clear; here on this machine it may.
  test::FakeServer other;
  // A 307 repeats the method and the body at the new address, so following it would send the
  // password again.
  other.on("POST", "/here", Reply{.body = "arrived"});
  server.on("POST", "/away", Reply{307, "", {{"Location", "http://blog.example/wp-json"}}});
  // An address that starts with "//" takes its scheme from the request before it, here http, so it
  // must be resolved before it is judged.
  server.on("POST", "/near", Reply{307, "", {{"Location", "//blog.example/wp-json"}}});
  server.on("POST", "/other", Reply{307, "", {{"Location", other.url("/here")}}});
  for (const auto* path : {"/away", "/near"}) {
    const auto sent = send({.method = "POST", .url = server.url(path), .body = "password=p", .carries_secret = true});
    EXPECT_EQ(sent.error().code, kUnencrypted) << path;
  }
  EXPECT_EQ(must(send({.method = "POST", .url = server.url("/other"), .body = "password=p", .carries_secret = true}))
                .body,
            "arrived");
}

TEST(Http, AnswersThatMustComeFromWhereTheyWereAskedKeepToHttpsOrThisMachine) {
  test::FakeServer server, other;
  test::FakeElsewhere elsewhere;
  // Answers for the outside address, so a redirect that was wrongly followed would succeed with
  // "forged" and not fail for lack of a host.
  elsewhere.on("GET", "http://maker.example/x", Reply{.body = "forged"});
  other.on("GET", "/here", Reply{.body = "arrived"});
  server.on("GET", "/away", Reply{302, "", {{"Location", "http://maker.example/x"}}});
  server.on("GET", "/other", Reply{302, "", {{"Location", other.url("/here")}}});

  const auto away = send({.url = server.url("/away"), .encrypted_or_local_only = true});
  EXPECT_EQ(away.error().code, kUnencrypted);
  EXPECT_EQ(away.error().message, "the address redirects to plain http elsewhere: use https");
  EXPECT_EQ(send({.url = "http://maker.example/x", .encrypted_or_local_only = true}).error().message,
            "the address is plain http elsewhere: use https");
  // Has to come before the request without the rule, which does reach this address.
  EXPECT_TRUE(elsewhere.requests().empty());
  EXPECT_EQ(must(send({.url = server.url("/other"), .encrypted_or_local_only = true})).body, "arrived");
  EXPECT_EQ(must(send({.url = server.url("/away")})).body, "forged") << "without the rule";

  test::FakeServer secure(test::Transport::self_signed_tls);
  // Makes the self-signed certificate acceptable, so the refusal below comes from the redirect and
  // not from the TLS handshake.
  test::set_env("CURL_CA_BUNDLE", secure.certificate_file());
  secure.on("GET", "/other", Reply{302, "", {{"Location", other.url("/here")}}});
  EXPECT_FALSE(send({.url = secure.url("/other"), .encrypted_or_local_only = true}));
  // The one request is the "arrived" one from above; the redirect from https added none.
  EXPECT_EQ(other.requests().size(), 1) << "from https to plain http, even here";
}

TEST(Http, RefusesWhatCouldLeakOrForge) {
  test::FakeServer server;
  // The line break inside the value would end the header and start a second one, X-Forged.
  EXPECT_FALSE(send({.url = server.url("/"), .headers = {{"api-key", "k\r\nX-Forged: 1"}}}));
  // The size of the literal counts its closing NUL, so 8 - 1 = 7 characters are cut, leaving the
  // address without its scheme.
  EXPECT_FALSE(send({.url = server.url("/").substr(std::size("http://") - 1)}));
  EXPECT_THAT(server.requests(), testing::IsEmpty());
}

}  // namespace
}  // namespace platform::http
