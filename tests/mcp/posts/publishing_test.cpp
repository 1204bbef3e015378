/*
 * Calls publish_post and post_now and checks the answers, the places of the files and the text
 * written into them. publish_post runs the checks on a blog draft first: a problem holds it back
 * unless force is true, while a warning doesn't. A network draft goes from its queue folder to its
 * published folder, with its address and time recorded. post_now gives what a person needs to post
 * by hand and lists what is missing; publish_post comes after it, once the post is up.
 */
#include "base/text.h"
#include "tests/mcp/site_test.h"

namespace test {
namespace {

using base::Json;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using PublishPost = McpSiteTest;
using PostNow = McpSiteTest;

// Builds the whole refusal around the checks' messages. `problems` holds full sentences parted by
// spaces, in the order in which the checks report them.
std::string held_back(const std::string& problems) {
  return "not published, its checks found problems: " + problems +
         " Fix them, or pass force: true if the user wants it out anyway.";
}

TEST_F(PublishPost, PublishesABlogDraftDespiteWarnings) {
  EXPECT_EQ(
      must(site.call("publish_post", R"({"filename":"neap.md","published_at":"2026-04-05"})")),
      Json({{"published", en("blog/neap.md")},
            {"url", "https://tides.example/en/blog/neap"},
            {"note",
             "The site has no publish command; the post goes live with the site's next build and deploy."}}));
  // The teasers in neap.social.json have to move along with the post; left in the queue they would
  // no longer lie beside it.
  EXPECT_THAT(files_in(en("blog")), ElementsAre("neap.md", "neap.social.json", "spring.md"));
  EXPECT_THAT(read(en("blog/neap.md")), AllOf(HasSubstr("published"), HasSubstr("2026-04-05")));
}

TEST_F(PublishPost, TheAddressHasThePostsOwnSlugAndDate) {
  add_settings("post_url: '{site_url}/{year}/{slug}'\n");
  // The slug in the front matter wins over the filename, and the year comes from published_at:
  // named.md goes out under 2019/high-water. A post called index.md has no telling name of its
  // own, so the folder's name, rough, is used instead.
  write(en("queue/named.md"), "---\ntitle: Named\nslug: high-water\n---\nText\n");
  EXPECT_EQ(must(site.call("publish_post", R"({"filename":"named.md","published_at":"2019-04-05"})"))["url"],
            "https://tides.example/2019/high-water");
  EXPECT_EQ(
      must(site.call("publish_post",
                     R"({"filename":"rough/index.md","published_at":"2020-01-01","force":true})"))["url"],
      "https://tides.example/2020/rough");
}

TEST_F(PublishPost, TheNoteSaysHowThePublishCommandWent) {
  add_settings("publish_command: build\n");
  // The command is a stand-alone program, so its exit code decides the note. It runs once the post
  // is published, and a failure doesn't undo that: the note then says both and quotes the exit
  // code and the error output.
  fake_program("build", "exit 0");
  EXPECT_EQ(must(site.call("publish_post", R"({"filename":"neap.md"})"))["note"],
            "build ran; the post goes live with the site's next deploy.");
  fake_program("build", "echo no theme >&2; exit 1");
  EXPECT_EQ(must(site.call("publish_post", R"({"filename":"rough/index.md","force":true})"))["note"],
            "The post is published, but build failed: exit code 1: no theme");
}

TEST_F(PublishPost, ADraftThatCannotBeReadIsFoundButNeverPublished) {
  const std::string broken = "---\ntitle: Tides: the sequel\ndraft: true\n---\nSome text.\n";
  // With drafts set to flag, queue and blog are one folder, and the front matter tells drafts from
  // published posts. Here the front matter can't be read, so the flag can't be either, and the
  // post must be listed as a draft and not as published.
  site.folder = make_folder(
      "flagged", {{"inkharbour.yaml",
                   "preset: hugo\ndrafts: flag\ncontent_paths: {langs: {en: {queue: posts, blog: posts}}}\n"},
                  {"posts/broken.md", broken}});
  const std::string problem =
      "Its front matter can't be read: mapping values are not allowed in this context at line 2 column 13.";

  const auto listed = must(site.call("list_posts", "{}"))["posts"]["en"];
  EXPECT_EQ(listed["queue"][0]["filename"], "broken.md");
  EXPECT_EQ(listed["published"], Json::array());
  // Force passes over what the checks found, but publishing still has to change the front matter,
  // and that can't be done to text that doesn't parse. Both calls are refused, with different
  // messages, and the file stays as it was.
  expect_refusals(
      "publish_post",
      {{R"({"filename":"broken.md"})", held_back(problem)},
       {R"({"filename":"broken.md","force":true})",
        (site.folder / "posts/broken.md").string() +
            ": its front matter can't be read: mapping values are not allowed in this context at line "
            "2 column 13"}});
  EXPECT_EQ(read(site.folder / "posts/broken.md"), broken);
}

TEST_F(PublishPost, RecordsANetworkDraftAsPosted) {
  // The blanks around the address are dropped. The picture that hello.md uses moves with it, so
  // the published post still finds it in its own folder.
  EXPECT_EQ(must(site.call("publish_post", R"({"filename":"hello.md","kind":"x","url":" https://x.example/1 ",
                                               "published_at":"2026-03-03 10:15"})")),
            Json({{"published", en("x/published/hello.md")}, {"url", "https://x.example/1"}}));
  EXPECT_THAT(files_in(en("x")), ElementsAre("published/hello.md", "published/wave.png"));
  EXPECT_THAT(read(en("x/published/hello.md")),
              AllOf(HasSubstr("https://x.example/1"), HasSubstr("2026-03-03T10:15")));

  // An address without a scheme doesn't stop the post from being recorded; the answer just has no
  // url.
  EXPECT_EQ(
      must(site.call("publish_post", R"({"filename":"dawn.md","kind":"instagram","url":"no.example/1"})")),
      Json({{"published", en("instagram/published/dawn.md")}}));

  // A scheme in capitals is still a web address; "http" alone does not make one.
  write(en("linkedin/queue/dusk.md"), "Again");
  write(en("tiktok/queue/noon.md"), "Again");
  EXPECT_EQ(must(site.call("publish_post", R"({"filename":"dusk.md","kind":"linkedin","url":"HTTPS://X.example/2"})")),
            Json({{"published", en("linkedin/published/dusk.md")}, {"url", "HTTPS://X.example/2"}}));
  EXPECT_EQ(must(site.call("publish_post", R"({"filename":"noon.md","kind":"tiktok","url":"httpx.example/3"})")),
            Json({{"published", en("tiktok/published/noon.md")}}));
}

TEST_F(PublishPost, Refusals) {
  write(en("linkedin/queue/dusk.md"), "Again");
  // A file under the name of the target folder makes the move fail on the file system, which shows
  // how such an error is passed on.
  write(en("linkedin/published"), "a file where the folder should be");
  // The first row shows that published_at is read before the draft is looked up. A blank
  // published_at counts as not given, so the second row gets as far as the lookup. Force must be
  // the JSON value true: the text "true" doesn't count, and the problems still hold the draft
  // back.
  expect_refusals(
      "publish_post",
      {
          {R"({"filename":"gone.md","published_at":" 16.10.2026 "})",
           "published_at is a date like 2026-10-16, a local time like 2026-10-16T09:00 or 2026-10-16 09:00:00, or an instant with its offset like 2026-10-16T09:00Z, 2026-10-16T09:00+05:30 or 2026-10-16T09:00:00+02:00, not 16.10.2026"},
          {R"({"filename":"spring.md","published_at":" "})", "no draft spring.md in en"},
          {R"({"filename":"rough/index.md","force":"true"})",
           held_back("It has no title. It still says “TODO”.")},
          {R"({"filename":"dusk.md","kind":"linkedin"})", en("linkedin/queue/dusk.md") + ": Not a directory"},
      });
}

TEST_F(PublishPost, ChecksADraftThatTheLanguageDoesNotList) {
  // German shares its folders with English and is told apart by the suffix de. So leer.de.md lies
  // in the English queue folder without being in the English list, which stays at two drafts.
  // publish_post still finds it there by name, and has to run the checks on it all the same.
  add_settings("    de: {queue: content/en/queue, blog: content/en/blog, suffix: de}\n");
  write(en("queue/leer.de.md"), "---\ntitle: Leer\n---\n");
  ASSERT_EQ(must(site.call("list_posts"))["posts"]["en"]["queue"].size(), 2u);
  expect_refusals("publish_post", {{R"({"filename":"leer.de.md"})", held_back("It has no text.")}});
}

TEST_F(PostNow, GivesWhatPostingByHandTakes) {
  // Scheduled first so that `planned` has a time to show.
  must(site.call("schedule_post", R"({"filename":"hello.md","kind":"x","publish_at":"2026-11-02T09:00"})"));
  EXPECT_EQ(must(site.call("post_now", R"({"filename":"hello.md","kind":"x"})")),
            Json({{"network", "X"},
                  {"compose_url", "https://x.com/compose/post"},
                  {"text", "marée"},
                  {"media", {en("x/queue/wave.png")}},
                  {"planned", "2026-11-02T09:00"},
                  {"missing", Json::array()},
                  {"after", "Once it is up: publish_post with kind, filename and the post's url."}}));
}

TEST_F(PostNow, SaysWhatIsMissing) {
  // Writes the text as a queued post and returns what post_now finds missing. The network's name
  // also serves as its folder name, and each call writes over the post.md of the one before on
  // that network.
  const auto missing = [&](const std::string& network, const std::string& text) {
    write(en(network + "/queue/post.md"), text);
    return must(site.call("post_now", {{"filename", "post.md"}, {"kind", network}}))["missing"];
  };
  // Each é is one character but two bytes in UTF-8, so this text has 280 characters in 560 bytes.
  // It passes, which shows that the limit counts characters and that the newline at the end
  // doesn't count. One more character, the "!" below, is too long.
  const auto full = base::join(std::vector<std::string>(280, "é"), "");
  EXPECT_EQ(missing("x", full + "\n"), Json::array());
  EXPECT_EQ(missing("x", "---\nmedia: [gone.png]\n---\n" + full + "!"),
            Json::array({en("x/queue/gone.png") + " isn't there any more",
                         "the text is longer than the 280 characters X takes"}));
  EXPECT_EQ(missing("tiktok", "Caption"),
            Json::array({"TikTok needs a photo or a video: attach one with update_post first"}));
}

TEST_F(PostNow, NeverOffersAFileOutsideThePostsFolderForUpload) {
  // The second path leads from x/queue back to the blog queue, where neap.md does exist. So a file
  // is left out for where it lies, not because it can't be found. Each such path is named under
  // `missing`.
  write(en("x/queue/post.md"), "---\nmedia: [/etc/passwd, ../../queue/neap.md]\n---\nText");
  auto answer = must(site.call("post_now", R"({"filename":"post.md","kind":"x"})"));
  EXPECT_EQ(answer["media"], Json::array());
  EXPECT_EQ(answer["missing"][0], "/etc/passwd is outside the post's folder: attach it with update_post");
}

TEST_F(PostNow, SaysFirstThatAPostWhoseFrontMatterCannotBeReadIsNotReady) {
  write(en("x/queue/broken.md"), "---\ntopic: Tides: the sequel\nmedia: [a.png]\n---\nText\n");
  // The picture exists, so the unreadable front matter is the one thing to report. It matters
  // before posting, because publish_post couldn't record the post afterwards.
  write(en("x/queue/a.png"), "png");
  const auto missing = must(site.call("post_now", R"({"filename":"broken.md","kind":"x"})"))["missing"];
  EXPECT_EQ(missing, Json::array({en("x/queue/broken.md") +
                                  ": Its front matter can't be read: mapping values are not allowed in this "
                                  "context at line 2 column 13. Mend it with update_post (content) before "
                                  "posting it, or it can't be recorded as posted."}));
}

TEST_F(PostNow, Refusals) {
  // A blog draft has no network to post to, so post_now needs a kind. dusk.md is an Instagram post
  // already published, and only the queue is searched.
  expect_refusals(
      "post_now",
      {
          {R"({"filename":"neap.md"})", "kind is the network: linkedin, x, instagram or tiktok"},
          {R"({"filename":"dusk.md","kind":"instagram"})", "no queued Instagram draft dusk.md in en"},
      });
}

}  // namespace
}  // namespace test
