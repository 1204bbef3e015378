/*
 * Creates drafts in a fresh site under a fixed clock and compares their paths and full text with
 * what the settings, or the posts already there, call for. Most tests go through the fixture's
 * create, which returns a path within the site; the others call the library directly to reach
 * errors, body text or network drafts. Later tests carry a draft on through listing, teasers and
 * publishing. A draft stays on disk and takes its name, so the order of calls within a test
 * matters.
 */
#include "src/posts/new_posts.h"

#include <fmt/format.h>

#include "src/posts/post_changes.h"
#include "src/publishing/publish.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::must;

class NewPosts : public testing::Test {
 protected:
  // The clock is set before a draft is made, because the expected texts hold its date, 2026-11-02.
  void SetUp() override {
    test::set_clock("2026-11-02T09:00:00");
    site = test::make_folder("site");
  }

  /// The new draft's path within the site.
  std::string create(std::string_view title, const ProjectConfig& config = {}, std::string_view lang = "en") {
    // The description and body are fixed, so that expected texts differ just by title, language
    // and settings.
    return must(create_blog_post(site, title, "About", lang, "Body", config)).lexically_relative(site);
  }

  Path site;
};

TEST_F(NewPosts, APlainDraftNeverReplacesAnother) {
  // Both titles shorten to my-first-post, so the second draft gets -2, and the first is read back
  // below to show it was left alone. A title with nothing usable in a file name falls back to
  // post.
  EXPECT_EQ(create("My First Post"), "content/en/queue/my-first-post.md");
  EXPECT_EQ(create("My first post!"), "content/en/queue/my-first-post-2.md");
  EXPECT_EQ(create("???"), "content/en/queue/post.md");
  EXPECT_EQ(test::read(site / "content/en/queue/my-first-post.md"), R"(---
title: "My First Post"
description: "About"
date: "2026-11-02"
status: "draft"
---

# My First Post

Body)");
}

TEST_F(NewPosts, TheSettingsShapeTheFileAndItsFrontMatter) {
  ProjectConfig config = flag_config();
  // Queue and blog are the same folder, as a flagged draft lies among the published posts; the
  // third value is the suffix that gives index.fr.md.
  config.content_paths->langs["fr"] = {"posts", "posts", "fr"};
  config.author = "Ada";
  config.default_tags = {"a", "b"};
  config.front_matter = Format::toml;
  config.title_heading = false;
  config.bundles = true;
  // Even an empty folder takes the name, so the bundle has to become ete-2.
  create_directories(site / "posts/ete");

  EXPECT_EQ(create("Été", config, "fr"), "posts/ete-2/index.fr.md");
  EXPECT_EQ(test::read(site / "posts/ete-2/index.fr.md"), R"(+++
title = "Été"
description = "About"
date = "2026-11-02"
author = "Ada"
tags = ["a", "b"]
lang = "fr"
draft = true
+++

Body)");

  // Without bundles the name is a file's, so the folder ete is no longer in the way. An empty
  // extension falls back to md.
  config.bundles = false;
  config.extension = "";
  EXPECT_EQ(create("Été", config, "fr"), "posts/ete.fr.md");
}

TEST_F(NewPosts, ADraftCarriesTheDateKeyAndLayoutThatThePublishedPostsShare) {
  struct Case {
    Preset preset;
    const char* blog;
    std::vector<std::string> posts;  // Front matter lines.
    const char* expected;            // The new draft's front matter.
  };
  // A key's name and its quoting both follow the existing posts: a quoted pubDate gives a quoted
  // date, a bare pubDatetime a bare one. Where posts differ, published wins over a single date,
  // but a layout is left out when post, page and none at all stand side by side. The summary key
  // replaces description when the posts use it.
  const Case cases[] = {
      // The blog template's schema requires pubDate: a draft dated otherwise fails the whole build.
      {Preset::astro, "src/content/blog", {"title: A\npubDate: 'Jul 08 2022'", "title: B\npubDate: 'Jul 15 2022'"},
       "title: \"T\"\ndescription: \"About\"\npubDate: \"2026-11-02\"\ndraft: true"},
      // z.date() takes a bare YAML date only.
      {Preset::astro, "src/content/blog", {"pubDatetime: 2022-09-23T15:22:00Z", "pubDatetime: 2023-01-30T15:57:52Z"},
       "title: \"T\"\ndescription: \"About\"\npubDatetime: 2026-11-02\ndraft: true"},
      {Preset::astro, "src/content/blog", {"published: 2022-09-05", "published: 2023-01-02\ndraft: true", "published: 2023-03-04",
        "date: 2021-01-01"},
       "title: \"T\"\ndescription: \"About\"\npublished: 2026-11-02\ndraft: true"},
      {Preset::eleventy, "posts", {"layout: layouts/post.njk\ndate: 2018-05-01", "layout: layouts/post.njk"},
       "layout: \"layouts/post.njk\"\ntitle: \"T\"\ndescription: \"About\"\ndate: 2026-11-02\ndraft: true"},
      // No default in _config.yml: without the key, Jekyll builds the post as a bare page.
      {Preset::jekyll, "_posts", {"layout: post\ntitle: A", "layout: post"},
       "layout: \"post\"\ntitle: \"T\"\ndescription: \"About\"\ndate: \"2026-11-02\"\nstatus: \"draft\""},
      {Preset::jekyll, "_posts", {"layout: post", "layout: page", "title: C"},
       "title: \"T\"\ndescription: \"About\"\ndate: \"2026-11-02\"\nstatus: \"draft\""},
      // Whose theme shows the summary.
      {Preset::hugo, "content/posts", {"title: A\nsummary: S\ndate: 2020-01-01", "summary: T"},
       "title: \"T\"\nsummary: \"About\"\ndate: 2026-11-02\ndraft: true"},
      {Preset::hugo, "content/posts", {},
       "title: \"T\"\ndescription: \"About\"\ndate: \"2026-11-02\"\ndraft: true"},
  };
  for (const auto& [preset, blog, posts, expected] : cases) {
    // Posts left from the case before would be counted among this one's.
    std::filesystem::remove_all(site);
    test::Files files;
    for (size_t i = 0; i < posts.size(); ++i) files.emplace_back(fmt::format("{}/{}.md", blog, i), yaml_post(posts[i]));
    test::make_folder("site", files);
    ProjectConfig config{.content_paths = ContentPaths{{{"en", {"drafts", blog}}}},
                         .preset = preset,
                         .drafts = preset == Preset::jekyll ? Drafts::folder : Drafts::flag,
                         .title_heading = false};
    // A flagged draft belongs in the blog folder itself; the Jekyll cases keep the separate drafts
    // folder.
    if (config.drafts == Drafts::flag) config.content_paths->langs["en"].queue = blog;
    const Path draft = site / create("T", config);
    EXPECT_EQ(test::read(draft), yaml_post(expected, "Body")) << blog << " " << posts.size();
  }
}

TEST_F(NewPosts, ADraftOfAnAstroBlogWithoutPostsIsDatedAsItsSchemaSays) {
  const ProjectConfig config{.content_paths = ContentPaths{{{"en", {"src/content/blog", "src/content/blog"}}}},
                             .preset = Preset::astro,
                             .drafts = Drafts::flag,
                             .title_heading = false};
  // The quoting follows the schema: z.coerce.date() accepts a string, so the date is quoted, while
  // z.date() gets a bare one. The first schema names updatedDate earlier, yet pubDate is the one
  // to fill. With no date in the schema, the plain date key is used.
  const std::pair<const char*, const char*> cases[] = {
      {"schema: z.object({ title: z.string(), updatedDate: z.coerce.date(), pubDate: z.coerce.date() })",
       "pubDate: \"2026-11-02\""},
      {"schema: ({ image }) => z.object({\n  pubDatetime: z.date(),\n})", "pubDatetime: 2026-11-02"},
      {"schema: z.object({ title: z.string() })", "date: \"2026-11-02\""},
  };
  for (const auto& [schema, date] : cases) {
    test::write(site / "src/content.config.ts", schema);
    const Path draft = site / create("T", config);
    // The line breaks on both sides make this match a whole line, so a longer key or a stray quote
    // would fail.
    EXPECT_THAT(test::read(draft), testing::HasSubstr(fmt::format("\n{}\n", date))) << schema;
    // The next schema needs a blog without posts again, and the name t.md free.
    std::filesystem::remove(draft);
  }
}

TEST_F(NewPosts, ADocusaurusSiteThatDemandsATruncationMarkerGetsOneInEveryDraft) {
  const Path blog = site / "blog";
  test::write(site / "docusaurus.config.js", "blog: {\n  onUntruncatedBlogPosts: 'throw',\n},\n");
  // This post writes the marker without inner spaces, and new drafts must copy that form.
  test::write(blog / "2021-08-26-welcome.md", yaml_post("title: W", "Intro.\n\n<!--truncate-->\n\nMore.\n"));
  ProjectConfig config{.content_paths = ContentPaths{{{"en", {"blog", "blog"}}}},
                       .preset = Preset::docusaurus,
                       .drafts = Drafts::flag,
                       .title_heading = false};

  // Returns what follows the front matter. The opening --- is followed by a key, so the first
  // "---" with an empty line after it is the closing one, and 5 is the length of that match.
  // Removing the draft keeps it from serving as a model for the next call.
  const auto body_of = [&](std::string_view body) {
    const Path draft = must(create_blog_post(site, "T", "", "en", body, config));
    std::string text = test::read(draft);
    std::filesystem::remove(draft);
    return text.substr(text.find("---\n\n") + 5);
  };
  // In the form the site's posts write it, after the opening paragraph.
  EXPECT_EQ(body_of("First.\n\nSecond.\n\nThird."), "First.\n\n<!--truncate-->\n\nSecond.\n\nThird.\n");
  // With a single paragraph the marker goes to the end, and with an empty body it stands alone.
  EXPECT_EQ(body_of("Only one."), "Only one.\n\n<!--truncate-->\n");
  EXPECT_EQ(body_of(""), "<!--truncate-->\n");
  // A marker already in the text counts even when spelled unlike the site's, and the body is then
  // kept to the letter, without a line break added at the end.
  EXPECT_EQ(body_of("A.\n\n<!-- truncate -->\n\nB."), "A.\n\n<!-- truncate -->\n\nB.");

  // No marker is added when its absence does not stop the build, or when the site defines a marker
  // of its own.
  for (const auto* settings : {"onUntruncatedBlogPosts: 'warn'", "onUntruncatedBlogPosts: 'throw', truncateMarker: /<!-- more -->/"}) {
    test::write(site / "docusaurus.config.js", settings);
    EXPECT_EQ(body_of("First.\n\nSecond."), "First.\n\nSecond.") << settings;
  }
}

TEST_F(NewPosts, ADraftCalledIndexIsStillListed) {
  // The name index.md is free here and still passed over; a bundle may use it, as its folder
  // carries the name. Both drafts must then turn up in the queue.
  EXPECT_EQ(create("Index"), "content/en/queue/index-2.md");
  EXPECT_EQ(create("Index", {.bundles = true}), "content/en/queue/index/index.md");
  EXPECT_EQ(load_site_posts(site).blog.at("en").queue.size(), 2u);
}

TEST_F(NewPosts, ALongTitleGivesANameThatCanStillBePublishedWithItsTeasers) {
  std::string title;
  // Each round adds 7 bytes, 700 in all, far beyond the 255 bytes that common file systems allow
  // for a name.
  for (int i = 0; i < 100; ++i) title += "潮汐 ";
  const ProjectConfig config{.date_in_filename = true};
  // Takes the shortened name first, so that the second draft needs room for -2 as well.
  create(title, config);
  const Path second = site / create(title, config);
  // The cut may split a word but not a character, which here takes three bytes in UTF-8.
  EXPECT_THAT(second.filename().string(), testing::EndsWith("潮-2.md"));
  must(save_post_teasers(teaser_files_of(site, config, second), {}));

  // Publishing must leave room for the date and for the teaser file's name, and must bring the
  // teasers along to the new path.
  const Path published = must(publish_post_file(site, "en", second.filename().string(), config)).path;
  EXPECT_TRUE(exists(teaser_path(published)));
}

TEST_F(NewPosts, AFlaggedDraftGoesWhereDraftsAreReadWhateverQueueTheSettingsName) {
  // The default queue is content/en/queue, but a flagged draft is told apart by its front matter
  // and so goes to the blog folder.
  EXPECT_EQ(create("A", {.drafts = Drafts::flag}), "content/en/blog/a.md");
}

TEST_F(NewPosts, NeitherExtensionNorSuffixLeadsOutOfTheQueue) {
  ProjectConfig by_suffix = flag_config();
  by_suffix.content_paths->langs["en"].suffix = "/../../../evil";
  // One config climbs out through the extension, the other through the language's suffix. Both
  // must fail before anything is created, so the site is still empty at the end, without even a
  // queue folder.
  for (const auto& config : {ProjectConfig{.extension = "md/../../../evil.md"}, by_suffix}) {
    EXPECT_THAT(test::error_of(create_blog_post(site, "A", "", "en", "", config)),
                testing::HasSubstr("site's settings"));
  }
  EXPECT_TRUE(is_empty(site));
}

TEST_F(NewPosts, ANetworkDraftIsAlwaysAPlainYamlFile) {
  // These three settings would change a blog draft's format, extension and place; a network draft
  // ignores them all. It also gets topic instead of title, and extra fields such as hook come
  // last.
  const ProjectConfig config{.front_matter = Format::toml, .extension = "mdx", .bundles = true};

  const Path path = must(create_network_post(site, config, Network::x, "Big news", "en", "Body",
                                             {{"hook", std::string("Look")}}));

  EXPECT_EQ(path, site / "content/en/x/queue/big-news.md");
  EXPECT_EQ(test::read(path), R"(---
topic: "Big news"
date: "2026-11-02"
lang: "en"
status: "draft"
hook: "Look"
---

Body)");
}

}  // namespace
}  // namespace inkharbour
