/*
 * Checks where a site's images are stored and served, and how a post's public address is filled in
 * from a template, its file name, its front matter and a date.
 */
#include "src/site/post_addresses.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using namespace std::chrono_literals;

TEST(ImagesLocation, FollowsTheSettingsThenTheGenerator) {
  const auto site = test::make_folder("site");
  // An images_url counts only beside an images_dir: with a preset alone, "/ignored" gives way to
  // the generator's /images. A folder without a URL is served under its own name, "/media/" as
  // /media.
  const std::pair<ProjectConfig, ImagesLocation> cases[] = {
      {{.images_dir = "/media/"}, {"/media/", "/media"}},
      {{.images_dir = "static/up", .images_url = "https://cdn.example"},
       {"static/up", "https://cdn.example"}},
      {{.preset = Preset::hugo, .images_url = "/ignored"}, {"static/images", "/images"}},
      {{.preset = Preset::jekyll}, {"assets/images", "/assets/images"}},
      {{.preset = Preset::next}, {"public/images", "/images"}},
      {{.preset = Preset::docusaurus}, {"static/img", "/img"}},
      {{.preset = Preset::eleventy}, {"images", "/images"}},
  };
  for (const auto& [config, expected] : cases) {
    EXPECT_EQ(site_images_location(config, site), expected) << expected.folder;
  }
  // With no preset or folder set, an existing public directory decides.
  EXPECT_EQ(site_images_location({}, test::make_folder("app", {{"public/", ""}})),
            (ImagesLocation{"public/images/blog", "/images/blog"}));
}

TEST(PostAddresses, FillInTheTemplate) {
  // The clock is fixed because a post without a date of its own takes today's.
  test::set_clock("2026-03-07T23:59:00");
  ProjectConfig config{.site_url = "https://notes.example//"};
  EXPECT_EQ(expand_post_url(config, "en", "2024-05-01-my-post.md"), "https://notes.example/en/blog/my-post");

  config.post_url = "{site_url}/{year}/{month}/{day}/{slug}/{slug}{other}";
  // The slug of an index.md is its folder's name, and the unknown {other} stays as written.
  EXPECT_EQ(expand_post_url(config, "en", "a/index.md"), "https://notes.example/2026/03/07/a/a{other}");
  EXPECT_EQ(expand_post_url(config, "en", "a.md", 2024y / 5 / 1),
            "https://notes.example/2024/05/01/a/a{other}");
}

TEST(PostAddresses, HonourASlugInTheFrontMatter) {
  // A slug is trimmed and loses its date prefix and language suffix; a blank one falls back to the
  // folder's name.
  const std::pair<const char*, const char*> cases[] = {{"---\nslug: ' launch-notes '\n---\n", "launch-notes"},
                                                       {"+++\nslug = '2024-05-01-notes.fr'\n+++\n", "notes"},
                                                       {"---\nslug: '  '\n---\n", "my-post"},
                                                       {"No front matter", "my-post"},
                                                       {"---\n\"\\x73lug\": escaped\n---\n", "escaped"},
                                                       {"+++\n\"\\u0073lug\" = \"escaped\"\n+++\n", "escaped"},
                                                       {"---\ntitle: no such key\n---\n", "my-post"}};
  for (const auto& [text, slug] : cases) {
    EXPECT_EQ(post_public_url({.post_url = "{slug}"}, "en", "my-post/index.md", text), slug);
  }
}

TEST(PostAddresses, APostsOwnDateComesFromItsFrontMatterOrItsName) {
  // The date is taken as written: 23:30 at -07:00 is already 2 May in UTC, yet 1 May is kept.
  EXPECT_EQ(post_own_date({}, "2020-01-02-a.md", "---\ndate: 2024-05-01T23:30:00-07:00\n---\n"), 2024y / 5 / 1);
  EXPECT_EQ(post_own_date({}, "2020-01-02-a.md", "---\ndate: soon\n---\n"), 2020y / 1 / 2);
  // Month 13 makes the prefix no date at all.
  EXPECT_EQ(post_own_date({}, "2020-13-45-a.md", ""), std::nullopt);
  EXPECT_EQ(post_own_date({}, "a.md", ""), std::nullopt);
}

}  // namespace
}  // namespace inkharbour
