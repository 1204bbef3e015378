// Posts within the blog folder's own folders: Hugo's sections and their bundles, an Eleventy post in a
// folder of its own.

#include "src/posts/post_changes.h"
#include "src/posts/posts.h"
#include "src/publishing/publish.h"
#include "src/site/generator_settings.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each entry stands for one rule. An _index.md is a section's list page; an index.md makes its
// folder a bundle, so notes.md and deeper/lost.md belong to generics and are no posts of their
// own. The fourthpost folder has no index.md, so its page counts. Folders that start with _ or a
// dot are passed over, and rules.md is the one draft.
const test::Files kSections = {
    {"posts/_index.md", yaml_post("title: All posts")},
    {"posts/top.md", yaml_post("title: Top")},
    {"posts/go/_index.md", yaml_post("title: Go")},
    {"posts/go/channels.md", yaml_post("title: Channels")},
    {"posts/go/generics/index.md", yaml_post("title: Generics")},
    {"posts/go/generics/notes.md", yaml_post("title: A bundle's page, not a post")},
    {"posts/go/generics/deeper/lost.md", yaml_post("title: Inside a bundle")},
    {"posts/go/tools/lint/rules.md", yaml_post("title: Rules\ndraft: true")},
    {"posts/fourthpost/fourthpost.md", yaml_post("title: Fourth")},
    {"posts/_includes/layout.md", yaml_post("title: Not a post")},
    {"posts/.git/notes.md", yaml_post("title: Not a post")},
};

TEST(PostSections, OnAFlagSiteEveryPageOfTheFolderIsAPostButListsAndBundlePages) {
  const Path site = make_site(kSections, flag_config());
  const auto [queue, published] = blog_posts_for_lang(load_site_posts(site), "en");
  // File names are relative to the posts folder, which keeps pages of different sections apart.
  // The order isn't checked here, as none of these posts has a date.
  EXPECT_THAT(filenames(published), testing::UnorderedElementsAre("top.md", "go/channels.md", "go/generics/index.md",
                                                                  "fourthpost/fourthpost.md"));
  EXPECT_THAT(filenames(queue), ElementsAre("go/tools/lint/rules.md"));
  EXPECT_EQ(queue.at(0).title, "Rules");

  // A section's page that comes later is listed at the next load.
  test::write(site / "posts/go/later.md", yaml_post("title: Later"));
  // The four from before and later.md: each load goes through the folders anew.
  EXPECT_EQ(blog_posts_for_lang(load_site_posts(site), "en").published.size(), 5u);
}

TEST(PostSections, GeneratorsWithoutBundlesBuildEveryPageOfABundlesFolder) {
  auto config = flag_config();
  // The same layout rules as above but for the preset: under Astro an index.md doesn't claim its
  // folder, so admonitions.md next to it is a post too. A name that starts with _ is still left
  // out.
  config.preset = Preset::astro;
  const Path site = make_site({{"posts/markdown-elements/index.md", yaml_post("title: Elements")},
                               {"posts/markdown-elements/admonitions.md", yaml_post("title: Admonitions")},
                               {"posts/markdown-elements/_hidden.md", yaml_post("title: Not a post")},
                               {"posts/testing/cover-image/index.md", yaml_post("title: Cover")}},
                              config);
  EXPECT_THAT(filenames(blog_posts_for_lang(load_site_posts(site), "en").published),
              testing::UnorderedElementsAre("markdown-elements/index.md", "markdown-elements/admonitions.md",
                                            "testing/cover-image/index.md"));
}

TEST(PostSections, AQueueFolderKeepsNoSections) {
  // This site has a queue folder of its own instead of draft flags. A bundle directly in it is a
  // post, but a page one folder down, such as go/channels.md, is not.
  const Path site = make_site({{"content/en/queue/go/channels.md", yaml_post("title: Channels")},
                               {"content/en/queue/trip/index.md", yaml_post("title: Trip")}});
  EXPECT_THAT(filenames(blog_posts_for_lang(load_site_posts(site), "en").queue), ElementsAre("trip/index.md"));
  // Publishing keeps to the same rule as loading: the nested name is refused although the file
  // exists, and the file stays where it is.
  EXPECT_EQ(test::error_of(publish_post_file(site, "en", "go/channels.md", load_project_config(site), std::nullopt)),
            "go/channels.md is not a post's file name");
  EXPECT_TRUE(exists(site / "content/en/queue/go/channels.md"));
}

TEST(PostSections, ADraftWithinASectionIsPublishedWhereItLiesWithItsTeasers) {
  const Path site = make_site(kSections, flag_config());
  const auto config = load_project_config(site);
  const Path draft = site / "posts/go/tools/lint/rules.md";
  // The teasers' path mirrors the post's path below .inkharbour/teasers, with .social.json in
  // place of .md, so posts of the same name in different sections don't share teasers.
  const TeaserFiles teasers = teaser_files_of(site, config, draft);
  test::must(save_post_teasers(teasers, {"L", "T"}));
  EXPECT_EQ(teasers.file, site / ".inkharbour/teasers/posts/go/tools/lint/rules.social.json");
  EXPECT_EQ(blog_posts_for_lang(load_site_posts(site), "en").queue.at(0).social, (SocialPosts{"L", "T"}));

  // On a flag site publishing changes the front matter and moves nothing. The path that comes back
  // is the draft's own, so the teasers saved for it are still found afterwards.
  const auto outcome = test::must(publish_post_file(site, "en", "go/tools/lint/rules.md", config, std::nullopt));
  EXPECT_EQ(outcome.path, draft);
  const auto [queue, published] = blog_posts_for_lang(load_site_posts(site), "en");
  EXPECT_THAT(queue, IsEmpty());
  // Looked up in a fresh load, so the cleared flag and the teasers are what the disk holds. The
  // assertion after it stops the test before an end iterator could be dereferenced.
  const auto found = std::ranges::find(published, "go/tools/lint/rules.md", &Post::filename);
  ASSERT_NE(found, published.end());
  EXPECT_FALSE(found->draft);
  EXPECT_EQ(found->social, (SocialPosts{"L", "T"}));
}

TEST(PostSections, AZolaSitesRootSectionHoldsItsPostsAndItsSectionsTheirs) {
  // There are no settings here, so the site is read by its own config.toml. The content folder is
  // itself the posts folder: both _index.md files are lists, while the bundle and the page in
  // notes count as posts next to those at the root.
  const Path site = test::make_folder("site", {{"config.toml", "base_url = \"https://zola.example\"\n"},
                                               {"content/_index.md", "+++\npaginate_by = 5\n+++\n"},
                                               {"content/some-article.md", "+++\ntitle = \"Some\"\n+++\n"},
                                               {"content/code-example.md", "+++\ntitle = \"Code\"\n+++\n"},
                                               {"content/shortcodes-demo/index.md", "+++\ntitle = \"Demo\"\n+++\n"},
                                               {"content/notes/_index.md", "+++\n+++\n"},
                                               {"content/notes/later.md", "+++\ntitle = \"Later\"\n+++\n"}});
  EXPECT_THAT(filenames(blog_posts_for_lang(load_site_posts(site), "en").published),
              testing::UnorderedElementsAre("some-article.md", "code-example.md", "shortcodes-demo/index.md",
                                            "notes/later.md"));
  // A posts folder that is the whole content root passes the check as well.
  EXPECT_TRUE(check_posts_folder(load_project_config(site)));
}

}  // namespace
}  // namespace inkharbour
