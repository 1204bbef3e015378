/*
 * Drives queue_post and set_social as tool calls on a site folder and compares the JSON answer
 * with what lands on disk: the Markdown draft and the .social.json file with its teasers. A
 * FakeGateway stands in for the model; a test loads its replies in the order the tool will ask for
 * them and afterwards reads back the prompts it got. Without a gateway the model key is missing,
 * which the refusal tests use. The last test runs a real Hugo build to see that teasers stay out
 * of the built site.
 */
#include "src/site/app_config.h"
#include "tests/mcp/site_test.h"
#include "tests/support/fake_gateway.h"
#include "platform/process.h"

namespace test {
namespace {

using base::Json;
using testing::HasSubstr;
using testing::StartsWith;
using QueuePost = McpSiteTest;
using SetSocial = McpSiteTest;

// Compared word for word, both as a whole error and as the tail of the longer one in
// FailingTeasersSayThatTheDraftWasQueued.
const std::string kNoKey =
    "The gateway access key is missing: set ZURO_API_KEY in the environment or in a .env file. Or write the "
    "text yourself and pass it instead";

// The answer and the saved file share this shape: both keys are there even when one teaser is
// missing, which then is an empty string.
Json teasers(std::string linkedin, std::string twitter) {
  return {{"linkedin", linkedin}, {"twitter", twitter}};
}

// A body that isn't blank wins over generate: true, so the call succeeds with no gateway and no
// key. A social value that is not an object counts as none given.
TEST_F(QueuePost, AGivenBodyNeedsNoModel) {
  const auto arguments =
      R"({"title":" My Post ","summary":" Short ","body":" Hello world\n","generate":true,"social":"no object"})";
  // Title, summary and body are trimmed before use. The two words are those of "Hello world"; the
  // heading made from the title is not counted.
  EXPECT_EQ(must(site.call("queue_post", arguments)),
            Json({{"queued", en("queue/my-post.md")}, {"social", nullptr}, {"words", 2}}));
  EXPECT_EQ(undated(read(en("queue/my-post.md"))), R"(---
title: "My Post"
description: "Short"
author: "Mara"
tags: ["sea"]
lang: "en"
status: "draft"
---

# My Post

Hello world)");
  // No teasers means no file at all, not a file with two empty strings.
  EXPECT_FALSE(platform::path_exists(en("queue/my-post.social.json")));
  EXPECT_THAT(must(call_tool("list_media")).dump(), HasSubstr("My Post"));
  // Queuing the same title again must not overwrite the first draft: the name gets a number,
  // my-post-2.md.
  EXPECT_EQ(must(site.call("queue_post", arguments))["queued"], en("queue/my-post-2.md"));
}

// With bundles on, a draft is a folder, surf/index.md, and its teasers sit beside it as
// index.social.json. Given teasers also win over generate_social, so no model is needed here.
TEST_F(QueuePost, GivenTeasersAreSavedAsTheyAre) {
  add_settings("bundles: true\n");
  // One space and 400 letters, 401 characters in all: queue_post neither trims a given teaser nor
  // holds it to the 280 that set_social enforces. The 7 given for linkedin is no string and is
  // saved as empty.
  const auto too_long = " " + std::string(400, 'x');
  const auto answer = must(site.call("queue_post", {{"title", "Surf"},
                                                    {"summary", "S"},
                                                    {"body", "B"},
                                                    {"social", {{"linkedin", 7}, {"twitter", too_long}}},
                                                    {"generate_social", true}}));
  EXPECT_EQ(answer["social"], teasers("", too_long));
  EXPECT_EQ(json(read(en("queue/surf/index.social.json"))), teasers("", too_long));
}

// A body of blanks counts as missing, so generate takes effect. The model is asked twice, first
// for the body and then for the teasers, and the replies must be loaded in that order.
TEST_F(QueuePost, TheModelWritesTheBodyAndThenTheTeasers) {
  // The provider has to be saved before the call; it comes back as the model named in the request
  // body at the end of this test.
  must(inkharbour::save_app_config({.provider = {"usa"}}));
  FakeGateway gateway;
  gateway.reply_with({"La mer monte.\n", teasers("L", "T").dump()});
  const auto file = site.folder / "content/fr/queue/surf.md";
  EXPECT_EQ(must(site.call("queue_post", R"({"lang":"fr","title":"Surf","summary":"Waves","body":" ",
                                             "generate":true,"generate_social":true})")),
            Json({{"queued", file}, {"social", teasers("L", "T")}, {"words", 3}}));
  EXPECT_THAT(read(file), testing::EndsWith("# Surf\n\nLa mer monte.\n"));

  const auto prompts = gateway.prompts();
  ASSERT_EQ(prompts.size(), 2);
  // The system prompt is the site's writing brief followed by a sentence for the post's language,
  // here taken from lang fr.
  EXPECT_EQ(prompts[0].system, "Write plainly. Write entirely in French.");
  EXPECT_THAT(prompts[0].user, HasSubstr("title: \"Surf\"\nSummary / angle: Waves\n"));
  // The address given for the teasers already has the slug of the draft just queued and the
  // language folder, so the draft's name must be settled before this second prompt.
  EXPECT_THAT(prompts[1].user,
              HasSubstr("Title: \"Surf\"\nSummary: Waves\nURL: https://tides.example/fr/blog/surf"));
  EXPECT_EQ(json(gateway.requests()[0].body)["model"], "usa");
}

// Each row is valid up to the argument it tests, which shows the order of the checks: title,
// summary, body, and last the key. The string "true" is not the boolean and does not turn
// generation on.
TEST_F(QueuePost, Refusals) {
  const auto no_body = "give body, or generate: true to have Inkharbour's model write it";
  expect_refusals("queue_post", {{R"({"title":" "})", "title is required"},
                                 {R"({"title":"T","summary":7})", "summary is required"},
                                 {R"({"title":"T","summary":"S","body":"   "})", no_body},
                                 {R"({"title":"T","summary":"S","generate":"true"})", no_body},
                                 {R"({"title":"T","summary":"S","generate":true})", kNoKey}});
  // Has to come after the rows above: once the gateway exists, the key is no longer missing and
  // the same arguments get as far as the request.
  FakeGateway gateway;
  gateway.fail_with(402, "no credits");
  expect_refusals("queue_post", {{R"({"title":"T","summary":"S","generate":true})",
                                  "China error 402 Payment Required: no credits"}});
}

// The body is given, so the draft is written before the missing key stops the teasers. The error
// has to name the draft, because simply calling queue_post again would queue a second copy,
// surf-2.md.
TEST_F(QueuePost, FailingTeasersSayThatTheDraftWasQueued) {
  EXPECT_EQ(error_of(site.call("queue_post",
                               R"({"title":"Surf","summary":"S","body":"B","generate_social":true})")),
            "the draft was queued as " + en("queue/surf.md") +
                ", but without teasers (add them with set_social): " + kNoKey);
  EXPECT_TRUE(platform::is_file(en("queue/surf.md")));
  EXPECT_FALSE(platform::path_exists(en("queue/surf.social.json")));
}

// The steps build on each other: each starts from the teasers the one before it saved. A key left
// out, or a value that is no string, keeps the saved teaser; an empty string clears it; blanks
// around the text stay.
TEST_F(SetSocial, ChangesOnlyTheTeasersGiven) {
  // Exactly at the limit: the wave and the accented letter count as one character each, and 2 +
  // 278 = 280. Counting bytes would refuse this teaser.
  const auto longest = "🌊é" + std::string(278, 'x');
  const std::pair<Json, Json> steps[] = {
      {Json::object(), teasers("", "")},
      {{{"twitter", longest}}, teasers("", longest)},
      {{{"linkedin", " L "}, {"twitter", 7}}, teasers(" L ", longest)},
      {{{"twitter", ""}}, teasers(" L ", "")},
  };
  // Takes a copy of each pair, since the table is const and the file name and place are merged
  // into the arguments.
  for (auto [arguments, saved] : steps) {
    arguments.update({{"filename", "spring.md"}, {"where", "published"}});
    EXPECT_EQ(must(site.call("set_social", arguments)),
              Json({{"post", en("blog/spring.md")}, {"social", saved}}));
    EXPECT_EQ(read(en("blog/spring.social.json")), saved.dump(2));
  }
}

// The title 1984 is a YAML number but must reach the prompt as text. Only description feeds the
// summary, so it stays empty here, and the slug from the front matter, not the file name, makes
// the address.
TEST_F(SetSocial, TheModelWritesBothFromTheFrontMatter) {
  write(en("queue/neap.md"), "---\ntitle: 1984\nsummary: not the description\nslug: low\n---\n");
  FakeGateway gateway;
  // One reply for each of the two calls below; the second has an X teaser one character over the
  // limit.
  gateway.reply_with({teasers("L", "T").dump(), teasers("L", std::string(281, 'x')).dump()});
  // With generate on, the linkedin text given is dropped in favour of the model's.
  const auto arguments = R"({"filename":"neap.md","generate":true,"linkedin":"ignored"})";
  EXPECT_EQ(must(site.call("set_social", arguments))["social"], teasers("L", "T"));
  EXPECT_THAT(gateway.prompts().at(0).user,
              HasSubstr("Title: \"1984\"\nSummary: \nURL: https://tides.example/en/blog/low"));

  expect_refusals("set_social", {{arguments, "the X teaser is 281 characters; X takes 280"}});
}

// The site's address pattern contains the year. A draft's own date does not count, as it isn't
// published yet, so old.md in the queue must not get 1999.
TEST_F(SetSocial, OnlyAPublishedPostsDateGoesIntoItsAddress) {
  add_settings("post_url: /{year}/{slug}\n");
  for (const char* file : {"queue/old.md", "blog/old.md"}) write(en(file), "---\ndate: 1999-01-01\n---\n");
  FakeGateway gateway;
  gateway.reply_with({teasers("L", "T").dump(), teasers("L", "T").dump()});
  must(site.call("set_social", R"({"filename":"old.md","generate":true})"));
  must(site.call("set_social", R"({"filename":"old.md","generate":true,"where":"published"})"));
  // The draft's year depends on when the test runs, so only its first digit is checked: a year
  // from 2000 on starts with 2, while the draft's own date would give /1999.
  EXPECT_THAT(gateway.prompts().at(0).user, HasSubstr("URL: /2"));
  EXPECT_THAT(gateway.prompts().at(1).user, HasSubstr("URL: /1999/old"));
}

TEST_F(SetSocial, Refusals) {
  // Already over the limit on disk. The last row below changes only linkedin and is still refused,
  // because the length check covers the merged pair and not just the teaser given.
  write(en("queue/neap.social.json"), teasers("", std::string(400, 'x')).dump());
  write(en("queue/binary.md"), "\x89PNG\r\n\x1a\n\xff");
  // A call without where looks in the queue, so spring.md, which is a published post, is not found
  // there.
  expect_refusals(
      "set_social",
      {{R"({"filename":"spring.md"})", "no post spring.md there (" + en("queue/spring.md") + ")"},
       {R"({"filename":"binary.md","linkedin":"L","twitter":"X"})",
        en("queue/binary.md") + ": the file is not valid UTF-8"},
       {R"({"filename":"neap.md","where":"all"})", "where is queue or published, not all"},
       {R"({"filename":"neap.md","generate":true})", kNoKey},
       {R"({"filename":"neap.md","linkedin":"L"})", "the X teaser is 400 characters; X takes 280"}});
}

TEST_F(QueuePost, AFailedWriteNamesTheFile) {
  // Puts a plain file where the language folder was, so that creating queue/t.md below it must
  // fail. The error names the draft and not the file in the way.
  std::filesystem::remove_all(en(""));
  write(site.folder / "content/en", "a file where the folder belongs");
  EXPECT_EQ(error_of(site.call("queue_post", R"({"title":"T","summary":"S","body":"B"})")),
            en("queue/t.md") + ": Not a directory");
}

TEST_F(SetSocial, AFailedWriteNamesTheFile) {
  std::filesystem::remove(en("queue/neap.social.json"));
  // A folder can't be overwritten as a file. Both teasers are given, so nothing has to be taken
  // over from the old ones.
  std::filesystem::create_directory(en("queue/neap.social.json"));
  EXPECT_EQ(error_of(site.call("set_social", R"({"filename":"neap.md","linkedin":"L","twitter":"T"})")),
            en("queue/neap.social.json") + ": Is a directory");
}

TEST_F(SetSocial, ABrokenTeaserFileIsOnlyReplacedWhole) {
  const auto file = en("queue/neap.social.json");
  // The comma before the closing brace makes this invalid JSON.
  const auto broken = R"({"linkedin": "Hours of work",})";
  write(file, broken);
  // Changing one teaser needs the other from the file. If a broken file were read as empty, the
  // text in it would be lost, so the call stops and leaves the file as it was.
  EXPECT_THAT(error_of(site.call("set_social", R"({"filename":"neap.md","twitter":"T"})")),
              StartsWith("couldn't read " + file + ": "));
  EXPECT_EQ(read(file), broken);

  // With both teasers given nothing is needed from the old file, so it may be replaced.
  must(site.call("set_social", R"({"filename":"neap.md","linkedin":"L","twitter":"T"})"));
  EXPECT_EQ(json(read(file)), teasers("L", "T"));
}

TEST(FlagSiteTeasers, NoBuildOfTheSitePublishesAPostsTeasers) {
  const Path folder = make_folder(
      "site", {{"hugo.toml", "baseURL = 'https://blog.example/'\n"},
               {"layouts/_default/single.html", "{{ .Content }}"},
               {"content/posts/secret-launch.md", "+++\ntitle = 'Secret'\ndraft = true\n+++\nNot yet.\n"}});
  const McpSite site{folder};
  // Gives Hugo a cache folder of the test's own instead of the user's.
  set_env("HUGO_CACHEDIR", make_folder("hugo-cache"));
  const auto hugo = [&] { return must(platform::run_program({"hugo", "--quiet"}, folder)).exit_code; };
  const auto public_teasers = [&] {
    std::vector<std::string> found;
    for (const auto& name : files_in(folder / "public")) {
      if (name.ends_with(".social.json")) found.push_back(name);
    }
    return found;
  };

  // Teasers for an existing draft and for a newly queued one have to exist before the build;
  // otherwise finding none in public would prove nothing.
  must(site.call("set_social", R"({"filename":"secret-launch.md","linkedin":"L","twitter":"T"})"));
  must(site.call("queue_post", R"({"title":"Also","summary":"S","body":"B","social":{"linkedin":"L2"}})"));
  // A build that failed would leave no public teasers either, so the exit code is checked first.
  ASSERT_EQ(hugo(), 0);
  EXPECT_THAT(public_teasers(), testing::IsEmpty());
  // The teasers were kept out of the build, not lost: get_post still finds them.
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"secret-launch.md"})"))["social"], teasers("L", "T"));

  // Nor, once published, of the post's.
  must(site.call("publish_post", R"({"filename":"secret-launch.md"})"));
  // They are kept in a tree that repeats the post's path from the site's root, with .social.json
  // in place of .md.
  EXPECT_EQ(json(read(folder / ".inkharbour/teasers/content/posts/secret-launch.social.json")), teasers("L", "T"));
  ASSERT_EQ(hugo(), 0);
  EXPECT_THAT(public_teasers(), testing::IsEmpty());
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"secret-launch.md"})"))["social"], teasers("L", "T"));
}

}  // namespace
}  // namespace test
