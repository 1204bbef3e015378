/*
 * Runs whole sends to the four platforms against a local fake server and compares both the
 * requests and the record left behind. A test sets the server's replies, calls the fixture's
 * send(), which cross-posts one fixed article, and then looks at the last request and at
 * recorded(). The record in the site folder ties two sends together: without an entry the platform
 * is asked for a new copy, with one for an update of that id. The last test hands answers straight
 * to the reader, without a server.
 */
#include <fmt/format.h>

#include "src/crosspost/send.h"
#include "src/program/hearth.h"
#include "tests/support/fake_server.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using base::Json;
using test::error_of;
using test::must;
using testing::HasSubstr;
using testing::StartsWith;
using enum CrosspostTarget;

// What the post_url pattern in send() gives for the date 2024-05-01 and the file tides.md.
constexpr auto kAddress = "https://s.example/2024/05/01/tides";
/// For the key K:a1b2c3 at 1700000000, signed by another implementation.
const std::string kGhostToken =
    "eyJhbGciOiJIUzI1NiIsImtpZCI6IksiLCJ0eXAiOiJKV1QifQ."
    "eyJhdWQiOiIvYWRtaW4vIiwiZXhwIjoxNzAwMDAwMzAwLCJpYXQiOjE3MDAwMDAwMDB9."
    "7UtwYVMJYbYryBOZYK_qnWeHDo9jAlf6Vup7oePMH1k";

// GoogleTest builds the fixture anew for each test, so a test may change the accounts and replies
// without affecting the next.
class Crosspost : public testing::Test {
 protected:
  // This moment is 1700000000 in Unix time, the time kGhostToken was signed for; with a running
  // clock the token would differ on each run.
  void SetUp() override { test::set_clock("2023-11-14T22:13:20"); }

  // The article is the same on each call, so a second send to a target becomes an update once the
  // first has been recorded. The addresses for dev.to and Hashnode are passed separately, as
  // accounts holds addresses only for WordPress and Ghost.
  Result<SentCopy> send(CrosspostTarget target) const {
    return crosspost(site,
                     {.site_url = "https://s.example", .post_url = "{site_url}/{year}/{month}/{day}/{slug}"},
                     {"en", "tides.md",
                      "---\ntitle: T\ndescription: D\ntags: [Web Dev]\ndate: 2024-05-01\n---\n~~Old~~\n"},
                     target, accounts, {.devto = server.url(), .hashnode = server.url("/gql")});
  }

  // Keeps the default status of a Reply; a test that needs another status or headers calls
  // server.on itself.
  void answer(const std::string& method, const std::string& path, std::string body) {
    server.on(method, path, test::Reply{.body = std::move(body)});
  }
  test::ReceivedRequest last_request() const { return server.requests().at(server.requests().size() - 1); }
  Json last_body() const { return must(base::parse_json(last_request().body)); }

  // Plants a copy as if an earlier send had made it, so that the next send to that target is an
  // update.
  void record(CrosspostTarget target, const Copy& copy) const {
    must(record_crosspost(site, "en", "tides.md", target, copy));
  }
  PostCopies recorded() const { return post_copies(load_crossposts(site), "en", "tides.md"); }

  // Must stay above accounts: members are initialised in the order they are declared, and accounts
  // asks the server for its address.
  test::FakeServer server;
  platform::Path site = test::make_folder("site");
  // The values have stray spaces and slashes, as if pasted into the settings. The requests the
  // tests expect contain the trimmed forms, such as "dev-key".
  Accounts accounts{.devto_key = " dev-key ",
                    .hashnode_token = " node-token ",
                    .hashnode_publication = " pub ",
                    .wordpress_url = " " + server.url("// "),
                    .wordpress_user = " ann ",
                    .wordpress_password = " abcd efgh ",
                    .ghost_url = server.url("/ "),
                    .ghost_key = " K:A1b2c3 "};
};

TEST_F(Crosspost, DevtoGetsANewArticleAndThenAnUpdate) {
  server.on("POST", "/api/articles", test::Reply{201, R"({"id": 42})"});
  EXPECT_EQ(must(send(devto)).canonical_url, kAddress);
  const auto request = last_request();
  EXPECT_EQ(request.header("api-key"), "dev-key");
  EXPECT_EQ(request.header("accept"), "application/vnd.forem.api-v1+json");
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.header("user-agent"), fmt::format("Inkharbour/{}", app_version()));
  EXPECT_EQ(request.body,
            R"({"article":{"body_markdown":"~~Old~~\n","canonical_url":"https://s.example/2024/05/01/tides",)"
            R"("description":"D","published":false,"tags":["webdev"],"title":"T"}})");
  // The numeric id is recorded as text. The answer named no url, so the dashboard's address stands
  // in until the update below brings the article's own.
  EXPECT_EQ(recorded(), (PostCopies{{devto, {"42", "https://dev.to/dashboard"}}}));

  accounts.as_draft = false;
  // The 42 in this path can only come from the record, so the update succeeds only if the first
  // send stored the id.
  answer("PUT", "/api/articles/42", R"({"id": 42, "url": "https://dev.to/ann/t"})");
  must(send(devto));
  EXPECT_EQ(last_body()["article"]["published"], true);
  EXPECT_EQ(recorded(), (PostCopies{{devto, {"42", "https://dev.to/ann/t"}}}));
}

TEST_F(Crosspost, AHashnodeDraftStaysADraft) {
  answer("POST", "/gql", R"({"data": {"createDraft": {"draft": {"id": "abc"}}}})");
  EXPECT_EQ(must(send(hashnode)).copy, (Copy{"abc", "https://hashnode.com/draft/abc"}));
  EXPECT_EQ(last_request().header("authorization"), "node-token");
  EXPECT_EQ(
      last_request().body,
      R"({"query":"mutation($input: CreateDraftInput!) { createDraft(input: $input) { draft { id } } }",)"
      R"("variables":{"input":{"contentMarkdown":"~~Old~~\n",)"
      R"("originalArticleURL":"https://s.example/2024/05/01/tides","publicationId":"pub","subtitle":"D",)"
      R"("tags":[{"name":"Web Dev","slug":"web-dev"}],"title":"T"}}})");

  accounts.as_draft = false;
  // The server still answers with the createDraft object, and that will do: the id is read
  // whatever the mutation is called.
  must(send(hashnode));
  auto update = last_body();
  // as_draft is off by now, yet the copy is updated as a draft: what the copy was when it was made
  // decides the mutation, not the present setting.
  EXPECT_EQ(update["query"],
            "mutation($input: UpdateDraftInput!) { updateDraft(input: $input) { draft { id } } }");
  EXPECT_EQ(update["variables"]["input"]["id"], "abc");
  EXPECT_FALSE(update["variables"]["input"].contains("publicationId"));
}

TEST_F(Crosspost, AHashnodePostStaysAPost) {
  accounts.as_draft = false;
  // An empty list of errors isn't a failure.
  answer("POST", "/gql",
         R"({"errors": [], "data": {"publishPost": {"post": {"id": "p", "url": "https://h/t"}}}})");
  EXPECT_EQ(must(send(hashnode)).copy, (Copy{"p", "https://h/t"}));
  EXPECT_EQ(last_body()["query"],
            "mutation($input: PublishPostInput!) { publishPost(input: $input) { post { id url } } }");

  accounts.as_draft = true;
  // The reverse of the draft test: asking for drafts doesn't turn a published post back into one.
  must(send(hashnode));
  EXPECT_EQ(last_body()["query"],
            "mutation($input: UpdatePostInput!) { updatePost(input: $input) { post { id url } } }");
}

TEST_F(Crosspost, WordPressGetsHtmlThatLinksBack) {
  answer("POST", "/wp-json/wp/v2/posts", R"({"id": 7})");
  EXPECT_EQ(must(send(wordpress)).copy, (Copy{"7", ""}));
  EXPECT_EQ(last_request().header("authorization"), "Basic YW5uOmFiY2RlZmdo");
  // The request has no field for the canonical address, so the address is put into the text as a
  // last paragraph, both as link and as label.
  const auto content = fmt::format(
      "<p><del>Old</del></p>\n\n<p><em>First published at <a href=\"{0}\">{0}</a>.</em></p>", kAddress);
  EXPECT_EQ(last_body(), Json({{"title", "T"}, {"content", content}, {"excerpt", "D"}, {"status", "draft"}}));

  accounts.as_draft = false;
  // WordPress takes an update as a POST to the post's own path, where dev.to and Ghost get a PUT.
  answer("POST", "/wp-json/wp/v2/posts/7", R"({"id": 7, "link": "https://w/t"})");
  EXPECT_EQ(must(send(wordpress)).copy, (Copy{"7", "https://w/t"}));
  EXPECT_EQ(last_body()["status"], "publish");
}

TEST_F(Crosspost, GhostIsAskedForTheCopyBeforeAnUpdate) {
  answer("POST", "/ghost/api/admin/posts/", R"({"posts": [{"id": "g1"}]})");
  EXPECT_EQ(must(send(ghost)).copy, (Copy{"g1", ""}));
  EXPECT_EQ(last_request().body,
            R"({"posts":[{"canonical_url":"https://s.example/2024/05/01/tides","custom_excerpt":"D",)"
            R"("html":"<p><del>Old</del></p>\n","status":"draft","tags":["Web Dev"],"title":"T"}]})");

  accounts.as_draft = false;
  // Ghost wants to see the updated_at it last gave out, so the update first fetches it and then
  // sends it back unchanged. "yesterday" isn't a date, which shows that the value is passed on
  // without being parsed.
  answer("GET", "/ghost/api/admin/posts/g1/", R"({"posts": [{"updated_at": "yesterday"}]})");
  answer("PUT", "/ghost/api/admin/posts/g1/", R"({"posts": [{"id": "g1", "url": "https://g/t"}]})");
  EXPECT_EQ(must(send(ghost)).copy, (Copy{"g1", "https://g/t"}));
  EXPECT_EQ(last_body()["posts"][0]["updated_at"], "yesterday");
  EXPECT_EQ(last_body()["posts"][0]["status"], "published");

  std::vector<std::string> calls;
  // The clock stands still, so all three requests carry the same token. Only the GET has an empty
  // body.
  for (const auto& request : server.requests()) {
    calls.push_back(request.method + " " + request.target);
    EXPECT_EQ(request.header("authorization"), "Ghost " + kGhostToken);
    EXPECT_EQ(request.body.empty(), request.method == "GET");
  }
  EXPECT_THAT(calls, testing::ElementsAre("POST /ghost/api/admin/posts/?source=html",
                                          "GET /ghost/api/admin/posts/g1/",
                                          "PUT /ghost/api/admin/posts/g1/?source=html"));
}

TEST_F(Crosspost, AGhostCopyThatCannotBeUpdatedIsNotMadeAgain) {
  record(ghost, {"g1", "https://g/t"});
  // No reply is set for the copy's path yet, so the fake server answers 404. That must not be
  // taken as leave to post the article afresh, which could leave two copies on the site.
  EXPECT_THAT(error_of(send(ghost)), StartsWith("404 Not Found: "));
  answer("GET", "/ghost/api/admin/posts/g1/", R"({"posts": [{"id": "g1"}]})");
  EXPECT_EQ(error_of(send(ghost)),
            "Ghost didn't say when the earlier copy (https://g/t) was last changed, so it can't be updated");
  // Both sends stopped after asking for the copy; a POST or PUT here would mean that something was
  // changed.
  for (const auto& request : server.requests()) EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(recorded(), (PostCopies{{ghost, {"g1", "https://g/t"}}}));
}

TEST_F(Crosspost, ARecordedIdStaysOneSegmentOfThePath) {
  // Hashnode is left out because its id travels in the JSON body and not in the path.
  for (const auto target : {devto, wordpress, ghost}) {
    record(target, {"../users?x#", ""});
    // The send fails for lack of a reply, but the request has been received by then and its path
    // can be checked. Slash, question mark and hash are escaped, so the id can't reach another
    // path or start a query.
    EXPECT_FALSE(send(target));
    EXPECT_THAT(last_request().target, HasSubstr("/..%2Fusers%3Fx%23"));
  }
  // The loop gets only as far as Ghost's GET, so the address of the PUT is checked by building the
  // request directly.
  EXPECT_THAT(must(ghost_request(accounts, {}, GhostUpdate{"a/b", ""}, 0)).url, HasSubstr("/posts/a%2Fb/?"));
}

TEST_F(Crosspost, NothingIsSentWithoutAnAccountAKeyOrAUsableRecord) {
  // A key without a colon counts as no account, so send() gives the hint about the settings;
  // ghost_admin_token called by itself names the form of the key.
  accounts.ghost_key = "no colon";
  EXPECT_EQ(
      error_of(send(ghost)),
      "Ghost isn't set up: add the account under Cross-posting in the settings (the flag at the top right of the window)");
  EXPECT_EQ(error_of(ghost_admin_token("no colon", 0)), "a Ghost Admin API key is id:secret");
  // Three hexadecimal digits don't make whole bytes, and the second key has a colon too many.
  for (const auto* key : {"K:abc", "K:a:"}) {
    accounts.ghost_key = key;
    EXPECT_THAT(error_of(send(ghost)),
                StartsWith("the secret part of a Ghost Admin API key is hexadecimal: "));
  }

  // With a damaged record nobody can tell whether a copy exists already, so the send must stop
  // before the request and leave the file as it is.
  const auto file = site / ".inkharbour/crossposts.json";
  test::write(file, "{ damaged");
  EXPECT_THAT(error_of(send(devto)), StartsWith(file.native()));
  EXPECT_EQ(test::read(file), "{ damaged");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Crosspost, NothingThatLeadsFromTheSiteRootIsSentWhileTheSiteHasNoAddress) {
  struct Case {
    std::string site_url, post_url, body;
    bool sent;
  };
  // The rows that must be refused come first and the one that is sent comes last: all rows share
  // one server and one record, and the refused ones check that both are still empty.
  const Case cases[] = {
      {"", "{site_url}/posts/{slug}/", "Plain text.\n", false},
      {" / ", "{site_url}/posts/{slug}/", "Plain text.\n", false},
      {"", "https://s.example/posts/{slug}/", "![pic](/images/pic.png)\n", false},
      {"", "https://s.example/posts/{slug}/", "<img src=\"/images/pic.png\">\n", false},
      {"", "https://s.example/posts/{slug}/", "[first](/posts/first-post/)\n", false},
      // Beside the post, they are made absolute from its own address; code is only text.
      {"", "https://s.example/posts/{slug}/", "![pic](pic.png) `[x](/y)`\n", true},
  };
  // The reply is ready from the start, so a refused row fails because of the address check and not
  // for want of an answer.
  server.on("POST", "/wp-json/wp/v2/posts", test::Reply{.body = R"({"id": 7})"});
  for (const auto& [site_url, post_url, body, sent] : cases) {
    const auto copy = crosspost(site, {.site_url = site_url, .post_url = post_url},
                                {"en", "tides.md", "---\ntitle: T\n---\n" + body}, wordpress, accounts);
    if (sent) {
      EXPECT_TRUE(copy.has_value()) << body << error_of(copy);
      EXPECT_THAT(last_body()["content"].get<std::string>(),
                  HasSubstr("https://s.example/posts/tides/pic.png"));
      continue;
    }
    EXPECT_EQ(
        error_of(copy),
        "The site's address isn't known, so the copy's links and pictures would lead into WordPress itself: "
        "set \"Site address\" under This site in the settings (the flag at the top right of the window)")
        << body;
    EXPECT_TRUE(server.requests().empty()) << body;
    EXPECT_TRUE(recorded().empty());
  }
}

TEST_F(Crosspost, AFailedExchangeRecordsNothing) {
  std::string page;
  for (int i = 0; i < 1000; ++i) page += "é";
  server.on("POST", "/api/articles", test::Reply{500, page});
  // The page is 1000 times a two-byte character, 2000 bytes in all. The message keeps the first
  // 600 bytes, which are 300 whole characters.
  EXPECT_EQ(error_of(send(devto)), "500 Internal Server Error: " + page.substr(0, 600));
  // A 204 counts as success by its status but has no body, so reading the JSON is what fails.
  server.on("POST", "/api/articles", test::Reply{204});
  EXPECT_THAT(error_of(send(devto)), StartsWith("the answer wasn't JSON: "));
  // The header promises chunks and the body has none, so the body can't be read; the status is
  // still reported, with nothing after the colon.
  server.on("POST", "/api/articles", test::Reply{503, "no chunk", {{"Transfer-Encoding", "chunked"}}});
  EXPECT_EQ(error_of(send(devto)), "503 Service Unavailable: ");

  for (const std::string& address :
       {std::string(test::kClosedUrl), server.url().substr(sizeof "http://" - 1)}) {
    accounts.wordpress_url = address;
    EXPECT_THAT(error_of(send(wordpress)),
                StartsWith(address + "/wp-json/wp/v2/posts couldn't be reached: "));
  }
  EXPECT_EQ(recorded(), PostCopies());
}

TEST_F(Crosspost, ReadsNoAnswerLargerThanSixteenMebibytes) {
  // Sent in pieces, so that nothing says beforehand how long it will go on.
  server.on("POST", "/wp-json/wp/v2/posts",
            test::Reply{201, R"({"id": 7, "x": ")" + std::string(size_t{16} << 20, 'x'), {}, {}, 1 << 20});
  // The x's alone are 16 * 1,048,576 = 16,777,216 bytes, exactly the limit, and the JSON before
  // them takes the answer over it. The answer has a valid id and status 201, but nothing is
  // recorded from it.
  EXPECT_EQ(error_of(send(wordpress)), "WordPress's answer was larger than 16 MiB");
  EXPECT_EQ(recorded(), PostCopies());
}

// The fixture's server is plain http as well, so the other tests show the exception for this
// machine.
TEST_F(Crosspost, SendsAPasswordUnencryptedOnlyToThisMachine) {
  accounts.wordpress_url = "http://blog.example";
  accounts.ghost_url = "http://ghost.example/";
  for (const auto& [target, label] : {std::pair{wordpress, "WordPress"}, std::pair{ghost, "Ghost"}}) {
    EXPECT_EQ(error_of(send(target)),
              fmt::format("{}'s address is plain http, which would send the password or token unencrypted: "
                          "use https",
                          label));
  }
  EXPECT_EQ(recorded(), PostCopies());
}

TEST_F(Crosspost, AnUpdateThatARedirectTurnsIntoAReadIsNoSuccess) {
  record(wordpress, {"7", ""});
  // After a 301 a client commonly repeats a POST as a GET without the body. This reply has the
  // expected id, so following the redirect that way would look like an update though nothing was
  // changed.
  answer("GET", "/moved", R"({"id": 7})");
  server.on("POST", "/wp-json/wp/v2/posts/7", test::Reply{301, "", {{"Location", "/moved"}}});
  EXPECT_THAT(error_of(send(wordpress)), HasSubstr("couldn't be reached: the address redirects"));

  answer("POST", "/moved", R"({"id": 7})");
  // A 308 obliges the client to keep the method and the body, so this redirect can be followed and
  // the update arrives.
  server.on("POST", "/wp-json/wp/v2/posts/7", test::Reply{308, "", {{"Location", "/moved"}}});
  EXPECT_EQ(must(send(wordpress)).copy.id, "7");
}

TEST_F(Crosspost, SaysWhereACopyIsThatCouldNotBeRecorded) {
  server.on("POST", "/api/articles", [&](const test::ReceivedRequest&) {
    // The folder is blocked while the request is being answered: the send has got past its checks
    // and the copy counts as made, and only writing the record can fail. The error then has to
    // give the copy's address, as it is kept nowhere else.
    test::write(site / ".inkharbour", "a file in the folder's place");
    return test::Reply{201, R"({"id": 42, "url": "https://dev.to/ann/t"})"};
  });
  EXPECT_THAT(error_of(send(devto)),
              StartsWith("the copy exists on dev.to (https://dev.to/ann/t) but couldn't be recorded: "));
}

TEST(CrosspostAnswer, MustNameAnIdOfThePlatformsKind) {
  // Ids from dev.to and WordPress must be whole numbers, and 9223372036854775808 is one more than
  // a signed 64-bit integer holds; Ghost's must be strings. For Hashnode, an empty post isn't made
  // up for by the draft beside it, and errors win over an id that came with them: their messages
  // are joined, and an entry without one is skipped.
  const std::tuple<CrosspostTarget, const char*, const char*> cases[] = {
      {devto, R"({"id": "123"})", "dev.to gave no id"},
      {devto, R"({"id": 12.5})", "dev.to gave no id"},
      {wordpress, R"({"id": 9223372036854775808})", "WordPress gave no id"},
      {wordpress, "[]", "WordPress gave no id"},
      {ghost, R"({"posts": []})", "Ghost gave no id"},
      {ghost, R"({"posts": [{"id": 1}]})", "Ghost gave no id"},
      {hashnode, R"({"data": {}})", "Hashnode gave no id"},
      {hashnode, R"({"data": {"m": {"post": {}, "draft": {"id": "d"}}}})", "Hashnode gave no id"},
      {hashnode,
       R"({"errors": [{"message": "A"}, {}, {"message": "B"}], "data": {"m": {"draft": {"id": "d"}}}})",
       "Hashnode: A; B"},
  };
  for (const auto& [target, answer, error] : cases) {
    EXPECT_EQ(error_of(read_crosspost_answer(target, must(base::parse_json(answer)))), error) << answer;
  }
}

}  // namespace
}  // namespace inkharbour
