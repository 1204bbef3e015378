/*
 * Checks how crosspost_post copies a published post to another blog, with a fake server answering
 * and recording the requests. A copy needs an account saved through save_app_config; the tool then
 * creates the post, keeps its id in .inkharbour/crossposts.json, and updates that same post on
 * later calls. The refusal tests cover what stops a call: the target, the post itself, its draft
 * state, the account and the site's address.
 */
#include "base/text.h"
#include "src/site/app_config.h"
#include "tests/mcp/site_test.h"
#include "tests/support/fake_server.h"

namespace test {
namespace {

using base::Json;
using CrosspostPost = McpSiteTest;

TEST_F(CrosspostPost, MakesACopyAndThenUpdatesIt) {
  FakeServer blog;
  blog.on("POST", "/wp-json/wp/v2/posts", Reply{201, R"({"id": 7, "link": "https://w.example/?p=7"})"});
  blog.on("POST", "/wp-json/wp/v2/posts/7", Reply{200, R"({"id": 7, "link": "https://w.example/spring"})"});
  must(inkharbour::save_app_config(
      {.crosspost = {
           .wordpress_url = blog.url(), .wordpress_user = "ann", .wordpress_password = "abcdefgh"}}));
  const auto* arguments = R"({"filename":"spring.md","target":" wordpress "})";

  EXPECT_EQ(must(site.call("crosspost_post", arguments)),
            Json({{"target", "WordPress"},
                  {"url", "https://w.example/?p=7"},
                  {"as_draft", true},
                  {"canonical_url", "https://tides.example/en/blog/spring"}}));
  EXPECT_EQ(blog.requests().at(0).header("authorization"), "Basic YW5uOmFiY2RlZmdo");

  // The same arguments now reach /posts/7, because the id from the first answer was kept; a second
  // creation would have returned the ?p=7 link again. The newer link replaces the stored one, and
  // the id is kept as text although the server sends a number.
  EXPECT_EQ(must(site.call("crosspost_post", arguments))["url"], "https://w.example/spring");
  EXPECT_EQ(
      json(read(site.folder / ".inkharbour/crossposts.json")),
      json(R"({"posts": {"en/spring.md": {"wordpress": {"id": "7", "url": "https://w.example/spring"}}}})"));

  // The third call is an update too, so the 403 set here reaches the caller with its status and
  // body.
  blog.on("POST", "/wp-json/wp/v2/posts/7", Reply{403, "no"});
  expect_refusals("crosspost_post", {{arguments, "403 Forbidden: no"}});
}

TEST_F(CrosspostPost, RefusesWhatCannotBeCopied) {
  write(en("blog/flagged.md"), "---\ndraft: 'true'\n---\n");
  // The target is checked before the post: gone.md doesn't exist, yet the call is refused for
  // dev.to. A quoted 'true' still marks flagged.md as a draft.
  expect_refusals(
      "crosspost_post",
      {{R"({"filename":"spring.md"})", "target is required"},
       {R"({"filename":"gone.md","target":"dev.to"})",
        "target is devto, hashnode, wordpress or ghost, not dev.to"},
       {R"({"filename":"neap.md","target":"devto"})", "no published post neap.md in en"},
       {R"({"filename":"flagged.md","target":"devto"})", "flagged.md is a draft; publish it first"},
       {R"({"filename":"spring.md","target":"ghost"})",
        "Ghost isn't set up: add the account under Cross-posting in the settings (the flag at the top right of the window)"}});
}

TEST_F(CrosspostPost, SendsNothingWhileTheSiteHasNoAddress) {
  FakeServer blog;
  must(inkharbour::save_app_config(
      {.crosspost = {
           .wordpress_url = blog.url(), .wordpress_user = "ann", .wordpress_password = "abcdefgh"}}));
  // The account is already saved, so the address is the one thing that can stop this call.
  const auto file = site.folder / "inkharbour.yaml";
  write(file, base::replace_all(read(file), "site_url: https://tides.example", "site_url: ''"));
  expect_refusals(
      "crosspost_post",
      {{R"({"filename":"spring.md","target":"wordpress"})",
        "The site's address isn't known, so the copy's links and pictures would lead into WordPress "
        "itself: set \"Site address\" under This site in the settings (the flag at the top right of "
        "the window)"}});
  EXPECT_TRUE(blog.requests().empty());
}

TEST_F(CrosspostPost, WhereDraftsAreFlaggedAStatusMarksOneToo) {
  add_settings("drafts: flag\n");
  // The file lies in the blog folder, so its status line alone makes it a draft here.
  write(en("blog/secret.md"), "---\nstatus: draft\n---\n");
  expect_refusals("crosspost_post", {{R"({"filename":"secret.md","target":"devto"})",
                                      "secret.md is a draft; publish it first"}});
}

}  // namespace
}  // namespace test
