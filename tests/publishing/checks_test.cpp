/*
 * Runs check_post on posts built in memory and compares its findings, in their order, with the
 * expected ones. Findings come in two ranks: problems, which problem_messages returns, and
 * warnings, which it leaves out. Files are written only where a check looks beyond the post: for
 * its images, for the generator's settings, and for the published posts whose keys it is compared
 * with.
 */
#include "src/publishing/checks.h"

#include <fmt/core.h>

#include "tests/support/sites.h"

namespace inkharbour {
namespace {

// Repeats the text, not a byte: 50 times "é" is 50 characters but 100 bytes in UTF-8, so a limit
// counted in bytes would show in the cases below.
std::string repeat(const std::string& text, size_t times) {
  std::string all;
  while (times--) all += text;
  return all;
}

/// A post that passes every check, until a case changes part of it.
struct Case {
  std::string title = "A title";
  // Fifty characters is the shortest description that brings no remark; 49 is reported as short.
  std::string description = "description: " + repeat("é", 50);
  std::string tags = "a, , b";
  // The fewest words that bring no remark: 149 is reported, and 0 is a problem.
  size_t words = 150;
  // Follows the repeated words. Each of them ends in a newline, so a heading given here starts a
  // line of its own.
  std::string more;
  std::vector<std::string> findings;  ///< Problems begin with "! ".
};

// Each row changes a passing post in as little as it can and lists all findings that follow, so a
// check that starts to report too much fails here as well as one that falls silent.
TEST(CheckPost, Findings) {
  const Case cases[] = {
      {},
      {.title = "  ", .findings = {"! It has no title."}},
      {.title = repeat("é", 70)},
      {.title = repeat("é", 71),
       .findings = {"The title is 71 characters; search results cut it after about 70."}},
      {.description = "",
       .findings = {"It has no description: search results and link previews will make one up."}},
      {.description = "summary: " + repeat("é", 49),
       .findings = {"The description is short (49 characters); 50–160 reads best in search results."}},
      {.description = "excerpt: " + repeat("é", 160)},
      {.description = "description: " + repeat("é", 161),
       .findings = {"The description is 161 characters; search results cut it after about 160."}},
      {.tags = "[]", .findings = {"It has no tags."}},
      {.words = 0, .findings = {"! It has no text."}},
      {.words = 149, .findings = {"It is 149 words long."}},
      {.more = "# One\r\n###  Three \r\n", .findings = {"“Three” jumps from a level-1 heading to level 3."}},
      {.more =
           "### Three\n# One\n## Two\n####no\n####### no\n######\n ##### no\n  ```\n##### code TODO ![](no.png)\n```\n"},
      {.title = "Xxx",
       .more = "Lorem Ipsum, todo: TODO",
       .findings = {"! It still says “TODO”.", "! It still says “LOREM IPSUM”.", "! It still says “XXX”."}},
      {.more = "todos fixme2 étodo xxxx"},
      {.more =
           "![a](beside.png#x) ![a](/images/there.png?v=2 \"Title\") ![a](https://example.org/a.png) ![a](data:image/png) "
           "![a]() ![a](/other/a.png) ![a](/images-old/a.png) [link](gone.png) ![a](DATA:image/png) "
           "![a](HTTPS://example.org/a.png)"},
      {.more = "![a](low%20tide.png) ![a](/images/%C3%A9t%C3%A9.png) ![a](50%25.png)"},
      {.more = "![a](<low tide.png>) ![a](&#x6c;ow%20tide.png \"T\") `![](no.png)`\n\n    ![](no.png)\n"},
      {.more = "![a][pic] and ![a][there]\n\n[pic]: <gone one.png>\n[there]: /images/there.png",
       .findings = {"! The image gone one.png isn't in the site."}},
      // The site is all that goes out.
      {.more = "![a](../../outside.png) ![a](../queue/beside.png) ![a](linked.png)",
       .findings = {"! The image ../../outside.png isn't in the site.",
                    "! The image linked.png isn't in the site."}},
      {.more = "![ ](gone.png) ![a](/images/gone.png)",
       .findings = {"! The image gone.png isn't in the site.",
                    "! The image /images/gone.png isn't in the site.",
                    "The image gone.png has no description (alt text) for screen readers."}},
  };
  // Only an image's address is cut at a "#", not the folders it is looked for in.
  const Path site = test::make_folder("C#", {{"queue/beside.png", ""},
                                             {"queue/low tide.png", ""},
                                             {"queue/50%25.png", ""},
                                             {"images/there.png", ""},
                                             {"images/été.png", ""}});
  // This file exists, so an image that points to it is reported for lying outside the site and not
  // for being absent.
  test::write(site / "../outside.png", "");
  // The link's own path is inside the site, so this is caught only by following it to where it
  // leads.
  std::filesystem::create_symlink(site / "../outside.png", site / "queue/linked.png");
  for (const auto& c : cases) {
    // The post is never written to disk. Its path only gives the folder from which relative image
    // addresses such as beside.png are resolved.
    const Post post{.path = site / "queue/a.md",
                    .content = yaml_post("title: \"" + c.title + "\"\n" + c.description + "\ntags: " + c.tags,
                                         repeat("word\n", c.words) + c.more)};
    std::vector<std::string> findings;
    for (const auto& check : check_post(post, site, {.default_tags = {"a"}})) {
      findings.push_back((check.warning ? "" : "! ") + check.message);
    }
    // c is a reference into the array, so the difference of the addresses is the row's index.
    EXPECT_EQ(findings, c.findings) << "case " << &c - cases;
  }
}

TEST(CheckPost, AnEmptyFileOnASiteWithoutDefaultTags) {
  const auto checks = check_post({}, test::sandbox(), {});
  EXPECT_THAT(problem_messages(checks), testing::ElementsAre("It has no title.", "It has no text."));
  // One finding more than the problems above: the third is a warning, which problem_messages
  // drops.
  EXPECT_EQ(checks.size(), 3u);
}

TEST(CheckPost, AMarkerThatTheSitesBuildDemandsHoldsThePostBack) {
  // The demand is read from the text of the generator's own settings file in the site, not from
  // ProjectConfig.
  const Path site = test::make_folder("docs", {{"docusaurus.config.ts", "blog: {onUntruncatedBlogPosts: \"throw\"}"}});
  const ProjectConfig docusaurus{.preset = Preset::docusaurus};
  const auto problems = [&](std::string body, const ProjectConfig& config) {
    return problem_messages(check_post({.content = yaml_post("title: T", body)}, site, config));
  };
  const std::string text = repeat("word ", 150);
  EXPECT_THAT(problems(text, docusaurus),
              testing::ElementsAre("The site's build fails a post without a truncation marker "
                                   "(onUntruncatedBlogPosts is \"throw\"): put <!-- truncate --> after its "
                                   "opening paragraph."));
  // The marker counts with or without spaces, and as an MDX comment too.
  for (const auto* marked : {"<!--truncate-->", "<!-- truncate -->", "{/* truncate */}"}) {
    EXPECT_THAT(problems(text + "\n\n" + marked, docusaurus), testing::IsEmpty()) << marked;
  }
  // The settings file still says "throw" here, so it is the preset that switches the check off.
  EXPECT_THAT(problems(text, {.preset = Preset::hugo}), testing::IsEmpty());
  // Overwrites the file between two calls: the value is read afresh each time, and anything kept
  // from the first read would fail the next line.
  test::write(site / "docusaurus.config.ts", "blog: {onUntruncatedBlogPosts: 'warn'}");
  EXPECT_THAT(problems(text, docusaurus), testing::IsEmpty());
}

TEST(CheckPost, KeysThatEveryPublishedNextPostHasHoldBackAPostWithoutThem) {
  // The draft lacks the date and the excerpt too, yet the expected messages name only author and
  // coverImage.
  const std::string published =
      "title: P\nauthor: {name: A, picture: /a.png}\ncoverImage: /c.png\ndate: 2024-01-02\nexcerpt: E";
  struct KeysCase {
    Preset preset;
    size_t posts;
    std::string draft;
    std::vector<std::string> problems;
  };
  // One published post is too few to show a habit, so the rule needs two. Only top-level keys are
  // compared: an author without a picture passes, though the published posts have one. The wording
  // changes between "none of them" and the key that is lacking.
  const KeysCase cases[] = {
      {Preset::next, 2, "title: T\nstatus: draft",
       {"Every published post of the site has author and coverImage, which its pages may read; this one has "
        "none of them: add them, or the site's build may fail."}},
      {Preset::next, 2, "title: T\nauthor: {name: B}",
       {"Every published post of the site has author and coverImage, which its pages may read; this one lacks "
        "coverImage: add it, or the site's build may fail."}},
      {Preset::next, 2, "title: T\nauthor: {name: B}\ncoverImage: /b.png", {}},
      {Preset::hugo, 2, "title: T", {}},
      {Preset::next, 1, "title: T", {}},
  };
  // Each case gets a folder of its own through the counter. In a shared one, the case with a
  // single published post would also find the second post of the cases before it.
  for (size_t at = 0; const auto& c : cases) {
    ProjectConfig config = flag_config();
    config.preset = c.preset;
    // A flagged draft among them is not one of the published posts.
    test::Files files = {{"posts/draft.md", yaml_post("title: D\nstatus: draft")}};
    for (size_t post = 0; post < c.posts; ++post)
      files.push_back({fmt::format("posts/{}.md", post), yaml_post(published)});
    const Path site = test::make_folder(fmt::format("site{}", at++), files);
    const auto checks = check_post({.lang = "en", .content = yaml_post(c.draft)}, site, config);
    EXPECT_EQ(problem_messages(checks), c.problems) << c.draft;
  }
}

}  // namespace
}  // namespace inkharbour
