/*
 * Creates drafts in an empty site folder and checks their paths, and often their whole text. The
 * cases cover names that clash or run too long, settings that change the format and folder, and
 * settings that would lead outside the site. Some go on to list or publish the draft, since a name
 * is only good if the later steps can use it.
 */
#include "src/posts/new_posts.h"

#include "src/posts/post_changes.h"
#include "src/publishing/publish.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::must;

// Gives each test an empty site and a fixed clock, so that the dates in the expected files hold.
class NewPosts : public testing::Test {
 protected:
  void SetUp() override {
    test::set_clock("2026-11-02T09:00:00");
    site = test::make_folder("site");
  }

  /// The new draft's path within the site.
  std::string create(std::string_view title, const ProjectConfig& config = {}, std::string_view lang = "en") {
    // Fails the test through must if creation fails, so it suits only drafts that are expected to
    // succeed.
    return must(create_blog_post(site, title, "About", lang, "Body", config)).lexically_relative(site);
  }

  Path site;
};

TEST_F(NewPosts, APlainDraftNeverReplacesAnother) {
  EXPECT_EQ(create("My First Post"), "content/en/queue/my-first-post.md");
  EXPECT_EQ(create("My first post!"), "content/en/queue/my-first-post-2.md");
  // A title without a single usable character falls back to "post".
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
  config.content_paths->langs["fr"] = {"posts", "posts", "fr"};
  config.author = "Ada";
  config.default_tags = {"a", "b"};
  config.front_matter = Format::toml;
  config.title_heading = false;
  config.bundles = true;
  // Takes the name "ete", so the bundle below has to become "ete-2" even though the folder is
  // empty.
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

  config.bundles = false;
  config.extension = "";
  // The folder "ete" doesn't clash with a plain file, and an empty extension counts as "md".
  EXPECT_EQ(create("Été", config, "fr"), "posts/ete.fr.md");
}

TEST_F(NewPosts, ADraftCalledIndexIsStillListed) {
  // A plain index.md would not be listed as a post, so the name moves on to "index-2"; within a
  // bundle, index.md is the expected name.
  EXPECT_EQ(create("Index"), "content/en/queue/index-2.md");
  EXPECT_EQ(create("Index", {.bundles = true}), "content/en/queue/index/index.md");
  EXPECT_EQ(load_site_posts(site).blog.at("en").queue.size(), 2u);
}

TEST_F(NewPosts, ALongTitleGivesANameThatCanStillBePublishedWithItsTeasers) {
  std::string title;
  // Each round adds 7 bytes in UTF-8, 700 in all, well over the 255 bytes that common file systems
  // allow for a name.
  for (int i = 0; i < 100; ++i) title += "潮汐 ";
  const ProjectConfig config{.date_in_filename = true};
  create(title, config);
  const Path second = site / create(title, config);
  // The name is cut between whole characters, and the number is added after the cut so that it
  // isn't lost.
  EXPECT_THAT(second.filename().string(), testing::EndsWith("潮-2.md"));
  must(save_post_teasers(teaser_files_of(site, config, second), {}));

  // Publishing puts the date in front, and the teasers' file needs a name too, so the draft's name
  // must leave room for both.
  const Path published = must(publish_post_file(site, "en", second.filename().string(), config)).path;
  EXPECT_TRUE(exists(teaser_path(published)));
}

TEST_F(NewPosts, AFlaggedDraftGoesWhereDraftsAreReadWhateverQueueTheSettingsName) {
  EXPECT_EQ(create("A", {.drafts = Drafts::flag}), "content/en/blog/a.md");
}

TEST_F(NewPosts, NeitherExtensionNorSuffixLeadsOutOfTheQueue) {
  ProjectConfig by_suffix = flag_config();
  by_suffix.content_paths->langs["en"].suffix = "/../../../evil";
  for (const auto& config : {ProjectConfig{.extension = "md/../../../evil.md"}, by_suffix}) {
    EXPECT_THAT(test::error_of(create_blog_post(site, "A", "", "en", "", config)),
                testing::HasSubstr("site's settings"));
  }
  // The refusal has to come before any folder is made.
  EXPECT_TRUE(is_empty(site));
}

TEST_F(NewPosts, ANetworkDraftIsAlwaysAPlainYamlFile) {
  // Each of these settings would change a blog post's file, but the network draft below ignores
  // all three.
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
