/*
 * Posts short teasers to Mastodon and Bluesky on a fake server and checks the requests, the
 * resulting address and the error texts. Mastodon takes one request with a token; Bluesky takes a
 * login whose answer supplies the token and account id for the second request. The tests after the
 * fixture's need no server: they cover the checks made before any request, the clean-up of typed
 * addresses and the marking of links.
 */
#include "src/crosspost/social.h"

#include "base/json.h"
#include "platform/clock.h"
#include "tests/support/fake_server.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::must;
using testing::StartsWith;
using enum TeaserTarget;

constexpr auto kLogin = "/xrpc/com.atproto.server.createSession";

class Teaser : public testing::Test {
 protected:
  test::FakeServer server;
  // Spaces, the leading @ signs and the trailing slashes must all be gone in the requests: the
  // login below sends "ann.example".
  Accounts accounts{.bluesky_handle = " @@ann.example ",
                    .bluesky_password = " pass ",
                    .bluesky_service = server.url("/ "),
                    .mastodon_instance = server.url("/"),
                    .mastodon_token = " token "};
};

TEST_F(Teaser, GoesToMastodon) {
  server.on("POST", "/api/v1/statuses", test::Reply{.body = R"({"url": "https://m.example/@ann/1"})"});
  EXPECT_EQ(describe_teaser_outcome(mastodon, post_teaser(accounts, "\nNew post ", mastodon)),
            "On Mastodon: https://m.example/@ann/1");
  EXPECT_EQ(server.requests().at(0).header("authorization"), "Bearer token");
  EXPECT_EQ(server.requests().at(0).body, R"({"status":"New post"})");

  // Takes the place of the reply set above for the same path.
  server.on("POST", "/api/v1/statuses", test::Reply{401, "who?"});
  EXPECT_EQ(describe_teaser_outcome(mastodon, post_teaser(accounts, "New post", mastodon)),
            "Couldn't post on Mastodon: 401 Unauthorized: who?");
}

TEST_F(Teaser, GoesToBlueskyAfterALogin) {
  // Tokyo is nine hours ahead of UTC, so a createdAt made from local time would show. The 42
  // milliseconds must appear as .042.
  test::set_env("TZ", "Asia/Tokyo");
  test::freeze_clock(platform::Instant(std::chrono::milliseconds(1'700'000'000'042)));
  server.on("POST", kLogin, test::Reply{.body = R"({"accessJwt": "jwt", "did": "did:plc:1"})"});
  server.on("POST", "/xrpc/com.atproto.repo.createRecord",
            test::Reply{.body = R"({"uri": "at://did:plc:1/app.bsky.feed.post/3kxyz"})"});

  // The address is put together from the handle and the last part of the uri in the answer, 3kxyz.
  EXPECT_EQ(must(post_teaser(accounts, " é https://s.example/a.", bluesky)),
            "https://bsky.app/profile/ann.example/post/3kxyz");
  const auto requests = server.requests();
  EXPECT_EQ(requests.at(0).body, R"({"identifier":"ann.example","password":"pass"})");
  EXPECT_EQ(requests.at(1).header("authorization"), "Bearer jwt");
  // Facets count bytes of UTF-8: "é" takes 2 and the space 1, so the link starts at 3; it is 19
  // bytes long and ends before 22. The full stop after it isn't part of it.
  EXPECT_EQ(
      requests.at(1).body,
      R"({"collection":"app.bsky.feed.post","record":{"$type":"app.bsky.feed.post",)"
      R"("createdAt":"2023-11-14T22:13:20.042Z","facets":[{"features":[{"$type":"app.bsky.richtext.facet#link",)"
      R"("uri":"https://s.example/a"}],"index":{"byteEnd":22,"byteStart":3}}],)"
      R"("text":"é https://s.example/a."},"repo":"did:plc:1"})");
}

TEST_F(Teaser, NeedsAWholeBlueskySession) {
  server.on("POST", kLogin, test::Reply{.body = R"({"did": "did:plc:1"})"});
  EXPECT_EQ(error_of(post_teaser(accounts, "Hi", bluesky)), "Bluesky gave no session");
  server.on("POST", kLogin, test::Reply{.body = R"({"accessJwt": "jwt"})"});
  EXPECT_EQ(error_of(post_teaser(accounts, "Hi", bluesky)), "Bluesky gave no account id");
  // One login for each attempt and nothing more: without a token or an account id no post is
  // tried.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Teaser, NamesTheServiceThatCannotBeReached) {
  accounts.bluesky_service = accounts.mastodon_instance = test::kClosedUrl;
  // Bluesky is called by its name, while Mastodon, which has many servers, is called by the
  // address that was set.
  EXPECT_THAT(error_of(post_teaser(accounts, "Hi", bluesky)), StartsWith("Bluesky couldn't be reached: "));
  EXPECT_THAT(error_of(post_teaser(accounts, "Hi", mastodon)),
              StartsWith(accounts.mastodon_instance + " couldn't be reached: "));
}

TEST_F(Teaser, GoesUnencryptedOnlyToThisMachine) {
  accounts.mastodon_instance = "http://m.example";
  accounts.bluesky_service = "http://b.example";
  for (const auto target : kTeaserTargets) {
    EXPECT_EQ(error_of(post_teaser(accounts, "Hi", target)),
              std::string(kTeaserTargetLabels[target]) +
                  "'s address is plain http, which would send the password or token unencrypted: use https");
  }
}

TEST(TeaserChecks, ComeBeforeAnyRequest) {
  // Bluesky lacks its password and Mastodon its instance, so both accounts would be refused. The
  // errors about the text show that it is checked first.
  const Accounts incomplete{
      .bluesky_handle = "ann", .bluesky_service = test::kClosedUrl, .mastodon_token = "token"};
  // 300 characters but 301 bytes: it passes Bluesky's limit only if characters are counted.
  const auto full = std::string(299, 'a') + "é";
  EXPECT_EQ(error_of(post_teaser(incomplete, " \n", bluesky)), "there is no teaser to post");
  EXPECT_EQ(error_of(post_teaser(incomplete, full + "!", bluesky)),
            "the teaser is 301 characters; Bluesky takes 300");
  EXPECT_EQ(error_of(post_teaser(incomplete, full + full, mastodon)),
            "the teaser is 600 characters; Mastodon takes 500");
  EXPECT_EQ(error_of(post_teaser(incomplete, full, bluesky)),
            "Bluesky isn't set up: add the account under Cross-posting in the settings (the flag at the top right of the window)");
  EXPECT_EQ(error_of(post_teaser(incomplete, full, mastodon)),
            "Mastodon isn't set up: add the account under Cross-posting in the settings (the flag at the top right of the window)");
}

TEST(TeaserServices, HaveAddressesHoweverTheyWereTyped) {
  EXPECT_EQ(mastodon_instance_url({.mastodon_instance = " m.example/ "}), "https://m.example");
  // Starting with "http" isn't enough to count as having a scheme; "://" must follow, in whatever
  // case the scheme is typed.
  EXPECT_EQ(mastodon_instance_url({.mastodon_instance = "httpster.example"}), "https://httpster.example");
  EXPECT_EQ(mastodon_instance_url({.mastodon_instance = "HTTP://m.example"}), "HTTP://m.example");
  // Nothing is left once the slashes are dropped, so the default service is used.
  EXPECT_EQ(bluesky_service_url({.bluesky_service = "//"}), "https://bsky.social");
}

TEST(BlueskyFacets, MarkTheBytesOfEachLink) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"No link: http:/a httpx://b http", {}},
      {"HTTP://C.example, Https://d.example", {"HTTP://C.example", "Https://d.example"}},
      {"(see http://a.example/é?!) and xhttps://b.example\u00a0too",
       {"http://a.example/é", "https://b.example"}},
      {"https://a.example/?next=https://b.example", {"https://a.example/?next=https://b.example"}},
  };
  for (const auto& [text, links] : cases) {
    const auto facets = bluesky_link_facets(text);
    // Without links the result must be an empty array; a null would pass the loop below unnoticed,
    // as it has no elements either.
    ASSERT_TRUE(facets.is_array());
    std::vector<std::string> marked;
    for (const auto& facet : facets) {
      // byteEnd is the first byte after the link, so the difference is its length.
      const size_t start = facet["index"]["byteStart"], end = facet["index"]["byteEnd"];
      marked.push_back(text.substr(start, end - start));
      EXPECT_EQ(facet["features"][0]["uri"], marked.back());
    }
    EXPECT_EQ(marked, links);
  }
}

}  // namespace
}  // namespace inkharbour
