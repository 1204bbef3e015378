/*
 * Checks how a site's generator is recognised from its files and how its language folders are
 * found. Each case builds a folder tree, where a name ending in a slash is a folder, and asks for
 * the preset. Several trees carry signs of two generators, which fixes the order in which the
 * signs count. A generator that is recognised but has no preset must be named by unknown_generator
 * and leave detect_preset without an answer.
 */
#include "src/site/site_detection.h"

#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

// The front matter is what makes a Markdown file count as a post; a bare "# A" doesn't.
constexpr auto kPost = "---\ntitle: Hello\n---\n";

TEST(SiteDetection, RecognisesGeneratorsInOrderOfPrecedence) {
  struct Case {
    const char* name;
    test::Files files;
    std::optional<Preset> preset;
  };
  // A config.toml is told apart by its key: base_url means Zola, baseURL means Hugo, and an empty
  // one means neither. The script must be a file, not a folder. A queue folder outranks
  // next.config.js, but published posts alone don't. Likewise _config.yml outranks it, while a
  // _posts folder doesn't. In the row "first-post-decides", posts/a.md has no front matter, so
  // b.md is not consulted and nothing is detected.
  const Case cases[] = {
      {"script", {{"scripts/generate-blog-data.js", ""}, {"hugo.toml", ""}}, Preset::inkharbour},
      {"script-is-a-folder", {{"scripts/generate-blog-data.js/", ""}}, std::nullopt},
      {"queue-before-markers", {{"content/en/queue/", ""}, {"next.config.js", ""}}, Preset::inkharbour},
      {"zola", {{"zola.toml", ""}, {"hugo.toml", ""}}, Preset::zola},
      {"zola-by-key", {{"config.toml", "base_url = ''"}, {"content/", ""}}, Preset::zola},
      {"hugo", {{"hugo.yaml", ""}, {"_posts/", ""}}, Preset::hugo},
      {"old-hugo", {{"config.toml", "baseURL = ''"}, {"content/", ""}}, Preset::hugo},
      {"config-without-content", {{"config.toml", ""}}, std::nullopt},
      {"hugo-split-settings", {{"config/_default/hugo.toml", ""}, {"_posts/", ""}}, Preset::hugo},
      {"hugo-before-any-content", {{"config.toml", "baseURL = ''"}, {"layouts/", ""}}, Preset::hugo},
      {"jekyll", {{"_config.yml", ""}, {"next.config.js", ""}}, Preset::jekyll},
      {"jekyll-by-posts", {{"_posts/", ""}}, Preset::jekyll},
      {"next-with-posts", {{"_posts/a.md", kPost}, {"next.config.mjs", ""}}, Preset::next},
      {"astro", {{"astro.config.mts", ""}}, Preset::astro},
      {"docusaurus", {{"docusaurus.config.ts", ""}}, Preset::docusaurus},
      {"eleventy", {{".eleventy.js", ""}}, Preset::eleventy},
      {"eleventy-in-typescript", {{"eleventy.config.ts", ""}, {"posts/a.md", kPost}}, Preset::eleventy},
      // Eleventy needs no settings file: then it builds the site's own folder.
      {"eleventy-by-its-package",
       {{"package.json", R"({"devDependencies": {"@11ty/eleventy": "^2.0.1"}})"}, {"posts/a.md", kPost}},
       Preset::eleventy},
      {"next", {{"next.config.js", ""}, {"content/en/blog/a.md", kPost}}, Preset::next},
      // A Next.js blog needs no settings file either, and keeps its posts in _posts as Jekyll does.
      {"next-by-its-package",
       {{"package.json", R"({"scripts": {"build": "next build"}, "dependencies": {"next": "15.0.2"}})"},
        {"_posts/a.md", kPost}},
       Preset::next},
      {"published-only", {{"content/en/blog/a.md", kPost}}, Preset::inkharbour},
      {"generic", {{"articles/a.md", "+++\ntitle = 'A'\n+++\n"}}, Preset::generic},
      {"first-post-decides", {{"posts/a.md", "# A"}, {"posts/b.md", kPost}}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const auto& [name, files, preset] : cases) {
    EXPECT_EQ(detect_preset(test::make_folder(name, files)), preset) << name;
  }
}

TEST(SiteDetection, SitesOfGeneratorsItDoesNotKnowAreNotTakenForAnother) {
  struct Case {
    const char* name;
    test::Files files;
    // Empty where the site's generator has a preset, as in the Jekyll row.
    std::optional<std::string_view> generator;
  };
  // Hexo shares _config.yml and _posts with Jekyll, so its package or scaffolds folder must
  // decide. A package merely called "hexagon" doesn't count. The Gatsby row with a queue folder
  // would otherwise be taken for the inkharbour preset.
  const Case cases[] = {
      {"hexo",
       {{"_config.yml", "title: Hexo\n"},
        {"package.json", R"({"dependencies": {"hexo": "^7.0.0"}})"},
        {"source/_posts/hello-world.md", kPost}},
       "Hexo"},
      {"hexo-by-scaffolds", {{"_config.yml", ""}, {"scaffolds/post.md", ""}, {"_posts/", ""}}, "Hexo"},
      {"gatsby", {{"gatsby-config.js", ""}, {"content/blog/hello/index.md", kPost}}, "Gatsby"},
      {"gatsby-with-queue", {{"gatsby-config.ts", ""}, {"content/en/queue/", ""}}, "Gatsby"},
      {"mkdocs", {{"mkdocs.yml", ""}, {"docs/index.md", kPost}}, "MkDocs"},
      {"jekyll", {{"_config.yml", ""}, {"package.json", R"({"name": "hexagon"})"}}, std::nullopt},
  };
  for (const auto& [name, files, generator] : cases) {
    const Path site = test::make_folder(name, files);
    EXPECT_EQ(unknown_generator(site), generator) << name;
    // Where a generator is named, no preset may be offered, even if the tree also matches one.
    if (generator) {
      EXPECT_EQ(detect_preset(site), std::nullopt) << name;
    }
  }
}

TEST(SiteDetection, FindsEachLanguagesFolders) {
  // EN and english are not accepted as language codes, and content/it is a file, so none of them
  // is listed.
  const auto site = test::make_folder("site", {{"content/EN/queue/", ""},
                                               {"content/english/queue/", ""},
                                               {"content/it", "a file"},
                                               {"content/es/blog/", ""},
                                               {"content/pt-BR/drafts/", ""},
                                               {"content/fr/draft/", ""},
                                               {"content/fr/blog/notes.md", "no front matter"},
                                               {"content/fr/published/a.md", kPost},
                                               {"content/de/posts/a/index.md", kPost}});
  // Being listed takes only a folder with a language's name; es appears here although it has
  // neither drafts nor posts.
  EXPECT_THAT(list_language_subfolders(site / "content"), testing::ElementsAre("de", "es", "fr", "pt-BR"));
  // A language needs a drafts folder or a real post, so es, with its empty blog, is dropped. A
  // missing half gets the default name: de has posts but no drafts, so its queue is
  // content/de/queue. For fr, blog/notes.md has no front matter, so published is chosen over blog.
  const ContentPaths expected{{{"de", {"content/de/queue", "content/de/posts"}},
                               {"fr", {"content/fr/draft", "content/fr/published"}},
                               {"pt-BR", {"content/pt-BR/drafts", "content/pt-BR/blog"}}}};
  EXPECT_EQ(detect_language_folders(site), expected);
}

}  // namespace
}  // namespace inkharbour
