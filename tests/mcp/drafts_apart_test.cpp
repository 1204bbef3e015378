// On a generator that builds every post of its folder whatever its front matter says (Astro's blog
// template, a Next.js blog, Eleventy), drafts wait out of its sight until they are published.

#include "tests/mcp/site_test.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// A published post: it has no draft field. It gives the site a post folder to be recognised by.
const char* const kPost = "---\ntitle: 'First'\ndescription: 'One'\npubDate: 'Jul 08 2022'\n---\nText.\n";

TEST(DraftsApart, AnAstroDraftWaitsOutOfTheCollectionUntilItIsPublished) {
  // There is no inkharbour.yaml here, so the folders have to be worked out from the Astro config
  // and the existing post.
  const McpSite site{make_folder(
      "site", {{"astro.config.mjs", "export default {}\n"}, {"src/content/blog/first-post.md", kPost}})};
  const auto queued = must(site.call("queue_post", R"({"title":"Fog","summary":"S","body":"Not yet.",
                                                     "social":{"linkedin":"L","twitter":"T"}})"));
  // The draft keeps its path within the site, placed under .inkharbour/drafts:
  // src/content/blog/fog.md becomes .inkharbour/drafts/src/content/blog/fog.md. Publishing can
  // thus lead back to the same place.
  EXPECT_EQ(queued["queued"], (site.folder / ".inkharbour/drafts/src/content/blog/fog.md").string());
  EXPECT_THAT(files_in(site.folder / "src/content/blog"), ElementsAre("first-post.md"));

  must(site.call("publish_post", R"({"filename":"fog.md","force":true})"));
  EXPECT_THAT(files_in(site.folder / "src/content/blog"), ElementsAre("first-post.md", "fog.md"));
  // Where the file lies is what makes it a draft, so no draft field may be left in the published
  // text.
  EXPECT_THAT(read(site.folder / "src/content/blog/fog.md"), testing::Not(testing::HasSubstr("draft")));
  // Empty means that nothing of the post stays behind, its social texts included; the next check
  // finds those with the published post.
  EXPECT_THAT(files_in(site.folder / ".inkharbour/drafts"), ElementsAre());
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"fog.md","where":"published"})"))["social"],
            json(R"({"linkedin":"L","twitter":"T"})"));
}

TEST(DraftsApart, ASiteThatAnEarlierVersionSetUpKeepsItsDraftsWhereItsSettingsSay) {
  // Queue and blog are the same folder, so with `drafts: flag` the front matter alone tells a
  // draft from a published post.
  const McpSite site{make_folder("site", {{"astro.config.mjs", "export default {}\n"},
                                          {"src/content/blog/first-post.md", kPost},
                                          {"inkharbour.yaml",
                                           "preset: astro\ndrafts: flag\ncontent_paths:\n  langs:\n"
                                           "    en: {queue: src/content/blog, blog: src/content/blog}\n"}})};
  const auto queued = must(site.call("queue_post", R"({"title":"Fog","summary":"S","body":"Not yet."})"));
  EXPECT_EQ(queued["queued"], (site.folder / "src/content/blog/fog.md").string());
  EXPECT_THAT(read(site.folder / "src/content/blog/fog.md"), testing::HasSubstr("draft: true"));
  const auto listed = must(site.call("list_posts"))["posts"]["en"];
  // The folder holds two files by now, but first-post.md has no draft flag and so doesn't count as
  // queued.
  EXPECT_EQ(listed["queue"].size(), 1u);
  // Kept, but said: the build takes them, and the settings' choice keeps them apart.
  const std::string notice = must(site.call("project"))["drafts_notice"];
  EXPECT_THAT(notice, testing::HasSubstr("Astro builds every file of that folder"));
  EXPECT_THAT(notice, testing::HasSubstr("\"Keep drafts apart\" in the settings"));
  // The counterpart: Hugo leaves out posts marked as drafts by itself, so there is nothing to give
  // notice of.
  const McpSite hugo{make_folder("hugo", {{"hugo.toml", "title = 'x'\n"}, {"content/posts/a.md", "+++\ntitle = 'A'\n+++\n"}})};
  EXPECT_FALSE(must(hugo.call("project")).contains("drafts_notice"));
}

// Eleventy's input is the site's root here, so .inkharbour/drafts lies inside the tree that it
// builds. The ignore file is what keeps the drafts out, and the answer to queue_post has to say
// that the site was given one.
TEST(DraftsApart, EleventyWhoseInputIsTheSiteIsToldToIgnoreThem) {
  const McpSite site{make_folder("site", {{"eleventy.config.js", "export default function () {}\n"},
                                          {"posts/first.md", "---\ntitle: First\n---\nText.\n"}})};
  const auto queued = must(site.call("queue_post", R"({"title":"Fog","summary":"S","body":"Not yet."})"));
  EXPECT_THAT(queued["site_notice"].get<std::string>(), StartsWith("Added .inkharbour/ to "));
  EXPECT_EQ(queued["queued"], (site.folder / ".inkharbour/drafts/posts/fog.md").string());
  // Compares the whole file: the site had none, so it holds this one line.
  EXPECT_EQ(read(site.folder / ".eleventyignore"), ".inkharbour/\n");
}

}  // namespace
}  // namespace test
