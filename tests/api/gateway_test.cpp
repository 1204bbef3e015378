/*
 * Runs the gateway's chat and status calls against a FakeGateway and compares the requests sent,
 * the values read and the exact error texts. A test first tells the fake what to reply, then makes
 * the call, then looks at the requests the fake has recorded. Chat calls are handed their access
 * key, whereas the status call takes it from ZURO_API_KEY. Tests without a fake set the
 * environment variables they need themselves.
 */
#include "src/api/gateway.h"

#include "tests/support/fake_gateway.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::FakeGateway;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The region is the only thing that varies here; the key and both messages are fixed, so a test
// can tell errors apart by region alone.
Result<std::string> chat_in(std::string region) {
  return chat_completion({{{std::move(region)}, "k+y="}, "S", "U"});
}

TEST(GatewayKey, IsTrimmedAndMustBeText) {
  EXPECT_EQ(gateway_access_key(), std::nullopt);
  // The last value holds the byte 0xFF, which never occurs in UTF-8, so it fails as text and not
  // as blank.
  for (const auto* unusable : {"", " \t\n", "k\xff"}) {
    test::set_env("ZURO_API_KEY", unusable);
    EXPECT_EQ(gateway_access_key(), std::nullopt) << unusable;
  }
  // The variable still holds the last unusable value here, so a key that is set but unusable is
  // reported like a missing one.
  EXPECT_EQ(error_of(model_access_for({})), key_missing_message());

  test::set_env("ZURO_API_KEY", " secret\n");
  EXPECT_EQ(must(model_access_for({})).access_key, "secret");
}

// Blanks around the region and the reply must survive, as neither is trimmed on the way. The body
// is compared as one string, which also pins the order of its members, the escaped quotes and line
// break, and the é and slash that stay as they are.
TEST(ChatCompletion, SendsOneRequestAndGivesTheReplyAsItCame) {
  FakeGateway gateway;
  gateway.reply_with({"\n Hello \n"});
  EXPECT_EQ(must(chat_completion({{{" usa "}, "k+y="}, "Be \"brief\".", "Café\n/"})), "\n Hello \n");

  ASSERT_EQ(gateway.requests().size(), 1);
  const auto request = gateway.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/v1/chat/completions");
  EXPECT_EQ(request.header("authorization"), "Bearer k+y=");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.header("x-client-app"), "inkharbour");
  EXPECT_EQ(request.header("x-task"), "text");
  EXPECT_EQ(
      request.body,
      R"({"messages":[{"content":"Be \"brief\".","role":"system"},{"content":"Café\n/","role":"user"}],)"
      R"("model":" usa ","temperature":0.75})");
}

// An empty string as content is a valid reply, unlike the null content in ErrorsNameTheRegion. The
// base address ends in a slash here, so joining it to the path is covered too.
TEST(ChatCompletion, AnEmptyReplyIsNoError) {
  FakeGateway gateway;
  gateway.reply_with({""});
  test::set_env("ZURO_BASE_URL", gateway.url("/v1/"));
  EXPECT_EQ(must(chat_in("europe")), "");
}

// Unknown and empty regions are called zuro, and " usa " is trimmed for the message only. A body
// that isn't JSON gives a parse error with a cause; JSON without a usable text in a `choices`
// array counts as an empty response.
TEST(ChatCompletion, ErrorsNameTheRegion) {
  const struct {
    std::string region;
    int status;
    std::string body;
    std::string message;
    bool has_cause = false;
  } cases[] = {
      {"europe", 401, R"({"error":"bad key"})", R"(Europe error 401 Unauthorized: {"error":"bad key"})"},
      {"mars", 401, "no", "zuro error 401 Unauthorized: no"},
      {" usa ", 502, "", "United States error 502 Bad Gateway: "},
      {"china", 599, "odd", "China error 599 <unknown status code>: odd"},
      {"europe", 200, "<html>", "Europe parse failed", true},
      {"europe", 200, R"({"choices":[]})", "Empty Europe response"},
      {"", 200, R"({"choices":[{"message":{"content":null}}]})", "Empty zuro response"},
      {"china", 200, R"({"choices":{"0":{"message":{"content":"hi"}}}})", "Empty China response"},
  };
  FakeGateway gateway;
  for (const auto& c : cases) {
    gateway.fail_with(c.status, c.body);
    const auto reply = chat_in(c.region);
    // Stops the test on an unexpected success, since the next lines read the error.
    ASSERT_FALSE(reply) << c.message;
    EXPECT_EQ(reply.error().message, c.message);
    EXPECT_EQ(!reply.error().causes.empty(), c.has_cause) << c.message;
  }
  // One fake serves the whole loop, so the 8 cases must leave 8 requests; a second try after the
  // 502, say, would make it 9.
  EXPECT_EQ(gateway.requests().size(), std::size(cases)) << "nothing is retried";
}

TEST(Gateway, Unreachable) {
  // Without a key the status call would end with the missing key's message before trying to
  // connect. The chat call brings its own.
  test::set_env("ZURO_API_KEY", "secret");
  EXPECT_THAT(error_of(chat_in("europe")), StartsWith("Europe request failed: "));
  EXPECT_THAT(query_gateway_status().error().message, StartsWith("zuro is unreachable: "));
}

TEST(Gateway, ABodyThatBreaksOffStillShowsTheStatus) {
  FakeGateway gateway;
  // The header promises chunks, but "no chunk" doesn't begin with a hexadecimal size, so the body
  // can't be read and the messages end after the colon.
  const test::Reply broken{503, "no chunk", {{"Transfer-Encoding", "chunked"}}};
  gateway.on("POST", FakeGateway::kChatPath, broken);
  gateway.on("GET", FakeGateway::kModelsPath, broken);
  EXPECT_EQ(error_of(chat_in("europe")), "Europe error 503 Service Unavailable: ");
  EXPECT_EQ(error_of(query_gateway_status()), "zuro returned 503 Service Unavailable: ");
}

// With status 200 there is no error status to show, so the broken body itself becomes the failure,
// and it is not reported as a parse error.
TEST(Gateway, ASuccessThatBreaksOffIsAFailedRequest) {
  FakeGateway gateway;
  gateway.on("POST", FakeGateway::kChatPath, test::Reply{200, "{\"choi", {{"Transfer-Encoding", "chunked"}}});
  EXPECT_THAT(error_of(chat_in("europe")), StartsWith("Europe request failed: the answer broke off: "));
}

TEST(Gateway, EndsACallThatGetsNoAnswerInTime) {
  using namespace std::chrono_literals;
  FakeGateway gateway;
  const auto call = [](CallLimits limits) { return chat_completion({{{"europe"}, "k"}, "S", "U", limits}); };

  gateway.on("POST", FakeGateway::kChatPath, test::Reply{.delay = 1h});
  // The message names the limit that ran out, here the one on silence.
  EXPECT_EQ(error_of(call({.quiet = 300ms})), "Europe didn't answer within 300 ms");
  // Some bytes now and then do not keep a call going for ever.
  gateway.on("POST", FakeGateway::kChatPath,
             test::Reply{.body = std::string(100, ' '), .piece = 1, .pause = 100ms});
  // A byte every 100 ms never comes near 2 s of silence, and all 100 bytes would take about 10 s,
  // so the total of 1 s ends the call.
  EXPECT_EQ(error_of(call({.quiet = 2s, .total = 1s})), "Europe didn't answer within 1 s");
}

TEST(Gateway, ReadsNoAnswerLargerThanSixteenMebibytes) {
  FakeGateway gateway;
  // 17 MiB in pieces of 1 MiB, one piece more than the limit allows.
  const test::Reply endless{.body = std::string(size_t{17} << 20, ' '), .piece = 1 << 20};
  gateway.on("POST", FakeGateway::kChatPath, endless);
  gateway.on("GET", FakeGateway::kModelsPath, endless);
  EXPECT_EQ(error_of(chat_in("usa")), "United States's answer was larger than 16 MiB");
  EXPECT_EQ(error_of(query_gateway_status()), "zuro's answer was larger than 16 MiB");
}

// Both calls must give the refusal itself; a text such as "request failed" would mean that a
// connection had been tried.
TEST(Gateway, SendsTheKeyUnencryptedOnlyToThisMachine) {
  test::set_env("ZURO_API_KEY", "secret");
  test::set_env("ZURO_BASE_URL", "http://zuro.example/v1");
  const auto refusal = "The gateway's address (ZURO_BASE_URL) is plain http, which would send the access key "
                       "unencrypted: use https";
  EXPECT_EQ(error_of(chat_in("europe")), refusal);
  EXPECT_EQ(error_of(query_gateway_status()), refusal);
}

// The fixture is built anew for each test, so the recorded requests are that test's own.
class GatewayStatus : public testing::Test {
 protected:
  // The reply has to be registered before the query, which is sent at once.
  Result<std::vector<GatewayModel>> status_from(std::string body, int status = 200) {
    gateway.on("GET", FakeGateway::kModelsPath, test::Reply{status, std::move(body)});
    return query_gateway_status();
  }

  FakeGateway gateway;
};

// Of the 7 entries 4 remain: mars is unknown, 7 is no string and 3 is no object. Repeats and
// blanks around an id stay. A multiplier that is missing or a string counts as 1, and without
// `tokens_per_credit` each model gets 10000.
TEST_F(GatewayStatus, ListsTheKnownRegionsInTheGatewaysOrder) {
  EXPECT_THAT(
      must(status_from(R"({"data":[{"id":"usa"},{"id":"mars"},{"id":7},3,{"id":" europe ","multiplier":2},
                                           {"id":"china","multiplier":-0.5},{"id":"usa","multiplier":"3"}]})")),
      ElementsAre(GatewayModel{"usa", 1, 10000}, GatewayModel{" europe ", 2, 10000},
                  GatewayModel{"china", -0.5, 10000}, GatewayModel{"usa", 1, 10000}));
  const auto request = gateway.requests().at(0);
  EXPECT_EQ(request.header("authorization"), "Bearer test-key");
  EXPECT_EQ(request.header("x-client-app"), "inkharbour");
  EXPECT_EQ(request.header("x-task"), "text");
}

// 9223372036854775808 is one more than the largest int64_t, so it gives the default of 10000, as
// do a fraction and a string. Negative integers are taken as they are.
TEST_F(GatewayStatus, TokensPerCreditMustFitASignedInteger) {
  const std::pair<std::string, int64_t> cases[] = {
      {"5000", 5000}, {"-3", -3}, {"5000.5", 10000}, {"\"5\"", 10000}, {"9223372036854775808", 10000}};
  for (const auto& [written, read] : cases) {
    const auto models = must(status_from(R"({"data":[{"id":"usa"}],"tokens_per_credit":)" + written + "}"));
    EXPECT_EQ(models.at(0).tokens_per_credit, read) << written;
  }
}

// Unlike a chat reply, a successful status answer that can't be understood is no error but an
// empty list.
TEST_F(GatewayStatus, AnUnexpectedAnswerListsNothing) {
  for (const auto* body : {"<html>", "{}", R"({"data":{"a":{"id":"usa"}}})"}) {
    EXPECT_THAT(must(status_from(body)), IsEmpty()) << body;
  }
}

// Only the message inside the JSON is shown; a body without one leaves nothing after the colon.
TEST_F(GatewayStatus, ARefusalCarriesTheGatewaysMessage) {
  EXPECT_EQ(error_of(status_from(R"({"error":{"message":"bad key"}})", 401)),
            "zuro returned 401 Unauthorized: bad key");
  EXPECT_EQ(error_of(status_from("<html>", 500)), "zuro returned 500 Internal Server Error: ");
}

TEST_F(GatewayStatus, ABlankKeySendsNothing) {
  // Set after the fixture has made its gateway, so the blank key is the one the query finds.
  test::set_env("ZURO_API_KEY", "  ");
  EXPECT_EQ(error_of(query_gateway_status()), key_missing_message());
  EXPECT_THAT(gateway.requests(), IsEmpty());
}

}  // namespace
}  // namespace inkharbour
