/*
 * Checks the settings chosen for a site once its generator is known. Each test builds a small
 * folder tree, applies a preset to a config and compares the outcome; languages() flattens the
 * content folders into one string for this. The files found can change the defaults: language
 * folders and suffixes, the first post's format and the names of existing posts all count. The
 * last tests cover applying a preset to a config that already has values, where folders may be
 * kept and settings that don't depend on the generator must survive.
 */
#include "src/site/preset_defaults.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

ProjectConfig defaults_for(Preset preset, const test::Files& files = {}) {
  // Counts up across calls so that each site gets a folder of its own (site1, site2) and no files
  // from an earlier call affect what is found.
  static int sites = 0;
  ProjectConfig config;
  apply_preset_defaults(config, preset, test::make_folder(fmt::format("site{}", ++sites), files));
  return config;
}

/// "code:queue:blog:suffix " for each language.
std::string languages(const ProjectConfig& config) {
  // An entry without a suffix still ends in a colon and a space, as in "en:blog:blog: ", which is
  // why the expected strings look unfinished.
  std::string text;
  for (const auto& [code, paths] : config.content_paths.value().langs) {
    text += fmt::format("{}:{}:{}:{} ", code, paths.queue, paths.blog, paths.suffix);
  }
  return text;
}

TEST(PresetDefaults, OfAnEmptySite) {
  struct Case {
    Preset preset;
    const char* languages;
    const char* post_url;
    // Rows that leave this out expect YAML; only Hugo and Zola start with TOML.
    Format format = Format::yaml;
  };
  const Case cases[] = {
      // No template where Inkharbour follows the generator's own routes.
      {Preset::hugo, "en:content/posts:content/posts: ", "", Format::toml},
      {Preset::jekyll, "en:_drafts:_posts: ", ""},
      {Preset::astro, "en:.inkharbour/drafts/src/content/blog:src/content/blog: ", ""},
      {Preset::eleventy, "en:.inkharbour/drafts/posts:posts: ", ""},
      {Preset::zola, "en:content/blog:content/blog: ", "", Format::toml},
      {Preset::docusaurus, "en:blog:blog: ", ""},
      {Preset::next, "en:.inkharbour/drafts/content/posts:content/posts: ", "{site_url}/blog/{slug}"},
      {Preset::generic, "en:.inkharbour/drafts/posts:posts: ", "{site_url}/blog/{slug}"},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(kPresetIds[expected.preset]);
    const auto config = defaults_for(expected.preset);
    // Jekyll is the one preset in this table whose posts are named by date even before the site
    // has any.
    const bool jekyll = expected.preset == Preset::jekyll;
    // Only where the generator itself leaves a flagged draft out of the build may drafts lie among posts.
    const bool flags = expected.preset == Preset::hugo || expected.preset == Preset::zola ||
                       expected.preset == Preset::docusaurus;
    EXPECT_EQ(config.preset, expected.preset);
    EXPECT_EQ(languages(config), expected.languages);
    EXPECT_EQ(config.post_url, expected.post_url);
    EXPECT_EQ(config.front_matter, expected.format);
    EXPECT_EQ(config.drafts, flags ? Drafts::flag : Drafts::folder);
    EXPECT_EQ(config.date_in_filename, jekyll);
    EXPECT_EQ(config.linkedin_dir, ".inkharbour/linkedin");
    EXPECT_FALSE(config.title_heading);
  }
}

TEST(PresetDefaults, FindTheLanguages) {
  struct Case {
    Preset preset;
    test::Files files;
    const char* languages;
  };
  // Language folders win over a shared content/posts, and content/de is left out because it has no
  // posts folder. With translations side by side, the default language has no suffix: under 'nl',
  // hello.en.md adds en with the suffix "en". The site's default language outranks a post's own,
  // so "es" beats "it". Codes are lowered from FR and DE, and "German" is no code, so the language
  // key is used instead. A lone _index.md doesn't make content the posts folder.
  const Case cases[] = {
      {Preset::hugo,
       {{"content/en/posts/", ""}, {"content/fr/posts/", ""}, {"content/de/", ""}, {"content/posts/", ""}},
       "en:content/en/posts:content/en/posts: fr:content/fr/posts:content/fr/posts: "},
      {Preset::hugo,
       {{"content/post/hello.md", ""},
        {"content/post/hello.de.md", ""},
        {"content/post/other.fr.md", ""},
        {"hugo.toml", "defaultContentLanguageInSubdir = true\r\n  defaultContentLanguage = 'FR'\r\n"}},
       "de:content/post:content/post:de fr:content/post:content/post: "},
      {Preset::hugo,
       {{"content/posts/hello.md", ""},
        {"content/posts/hello.en.md", ""},
        {"config/_default/hugo.toml", "defaultContentLanguage = 'nl'\n"}},
       "en:content/posts:content/posts:en nl:content/posts:content/posts: "},
      {Preset::zola,
       {{"content/posts/a.md", "---\nlang: it\n---\n"}, {"config.yaml", "default_language: \"es\""}},
       "es:content/posts:content/posts: "},
      {Preset::jekyll, {{"_posts/2024-05-01-a.md", "---\nlanguage: DE\n---\n"}}, "de:_drafts:_posts: "},
      // Posts that are the root section's own pages, beside its _index.md.
      {Preset::zola,
       {{"content/_index.md", "+++\npaginate_by = 5\n+++\n"},
        {"content/some-article.md", "+++\ntitle = \"A\"\n+++\n"},
        {"content/shortcodes-demo/index.md", "+++\ntitle = \"B\"\n+++\n"}},
       "en:content:content: "},
      {Preset::zola, {{"content/_index.md", "+++\n+++\n"}}, "en:content/blog:content/blog: "},
      // Translations within sections only.
      {Preset::hugo,
       {{"content/posts/go/_index.md", ""}, {"content/posts/go/a.md", ""}, {"content/posts/go/a.fr.md", ""}},
       "en:content/posts:content/posts: fr:content/posts:content/posts:fr "},
      {Preset::generic,
       {{"blog/a.md", "---\nlang: German\nlanguage: de\n---\n"}},
       "en:.inkharbour/drafts/blog:blog: "},
      {Preset::inkharbour, {{"content/fr/drafts/", ""}}, "fr:content/fr/drafts:content/fr/blog: "},
      {Preset::inkharbour, {}, "en:content/en/queue:content/en/blog: "},
  };
  for (const auto& [preset, files, expected] : cases)
    EXPECT_EQ(languages(defaults_for(preset, files)), expected);
}

TEST(PresetDefaults, FollowTheFirstPost) {
  // The bundle a/index.md comes first in path order, so it alone sets YAML, the md extension and
  // bundles; b.mdx, with its TOML fence, has no say.
  const auto hugo =
      defaults_for(Preset::hugo, {{"content/posts/a/index.md", "---\n"}, {"content/posts/b.mdx", "+++\n"}});
  EXPECT_EQ(hugo.front_matter, Format::yaml);
  EXPECT_EQ(hugo.extension, "md");
  EXPECT_TRUE(hugo.bundles);

  // A flat file turns bundles off, and the posts are found under src/data as well as src/content.
  const auto astro = defaults_for(Preset::astro, {{"src/data/blog/hello.mdx", "+++\n"}});
  EXPECT_EQ(astro.front_matter, Format::toml);
  EXPECT_EQ(astro.extension, "mdx");
  EXPECT_FALSE(astro.bundles);
}

TEST(PresetDefaults, NameNewPostsByTheirDateWhereEveryPostIsNamedSo) {
  // A dated file and a dated bundle folder both count as named by date.
  const test::Files dated{{"blog/2019-05-28-first.md", "---\n"}, {"blog/2021-08-26-welcome/index.md", "---\n"}};
  EXPECT_TRUE(defaults_for(Preset::docusaurus, dated).date_in_filename);
  auto mixed = dated;
  // One undated name among the posts is enough to turn the setting off.
  mixed.emplace_back("blog/later.md", "---\n");
  EXPECT_FALSE(defaults_for(Preset::docusaurus, mixed).date_in_filename);
  EXPECT_TRUE(defaults_for(Preset::eleventy, {{"posts/2020-01-01-a.md", "---\n"}}).date_in_filename);
  // Hugo reads no date from a name unless its settings say so.
  EXPECT_FALSE(defaults_for(Preset::hugo, {{"content/posts/2020-01-01-a.md", "---\n"}}).date_in_filename);
}

TEST(PresetDefaults, FoldersKeptWhereDraftsAndPostsShareOneKeepTheirDraftsFlagged) {
  // As an earlier version set up an Astro site.
  ProjectConfig config{.content_paths = ContentPaths{{{"en", {"src/content/blog", "src/content/blog"}}}}};
  // Keeping the folders leaves drafts and posts together, so Astro's usual Drafts::folder could
  // not tell them apart and the flag is needed.
  apply_preset_defaults(config, Preset::astro, test::make_folder("site"), ContentFolders::keep);
  EXPECT_EQ(config.drafts, Drafts::flag);
}

TEST(PresetDefaults, CanKeepTheFolders) {
  ProjectConfig config{.content_paths = ContentPaths{{{"fr", {"todo", "done"}}}}};
  // The format must come from the kept folder: done/a.md opens with a TOML fence, while
  // posts/a.md, in Eleventy's default folder, would give YAML.
  const auto site = test::make_folder("site", {{"done/a.md", "+++\n"}, {"posts/a.md", "---\n"}});
  apply_preset_defaults(config, Preset::eleventy, site, ContentFolders::keep);
  EXPECT_EQ(languages(config), "fr:todo:done: ");
  EXPECT_EQ(config.front_matter, Format::toml);
}

TEST(PresetDefaults, SwitchingResetsOnlyWhatDependsOnTheGenerator) {
  // The site carries signs of both presets, so each switch finds something to pick up: the script
  // for one, a TOML .mdx post for the other.
  const auto site =
      test::make_folder("site", {{"scripts/generate-blog-data.js", ""}, {"_posts/a.mdx", "+++\n"}});
  // Values that belong to the owner and not to a generator; they must come through every switch.
  const ProjectConfig own{
      .site_name = "Notes", .deploy_command = "make up", .images_dir = "img", .blog = false};
  auto config = own;
  apply_preset_defaults(config, Preset::jekyll, site);
  const auto jekyll = config;

  apply_preset_defaults(config, Preset::inkharbour, site);
  // Built from the owner's values plus what the preset sets. The comparison covers the whole
  // config, so anything left over from Jekyll, such as date_in_filename, makes it fail.
  auto expected = own;
  expected.preset = Preset::inkharbour;
  expected.content_paths = default_content_paths();
  expected.publish_command = "node scripts/generate-blog-data.js";
  expected.post_url = "{site_url}/{lang}/blog/{slug}";
  EXPECT_EQ(config, expected);

  // Switching back must give the same config as the first time: the result depends on the site and
  // the owner's values, not on the preset applied in between.
  apply_preset_defaults(config, Preset::jekyll, site);
  EXPECT_EQ(config, jekyll);
}

}  // namespace
}  // namespace inkharbour
