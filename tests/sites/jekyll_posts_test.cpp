// A Jekyll site whose posts are dated by their names, carry no title and all name their layout, with no
// default for it in _config.yml: read as Jekyll reads it, and a new post built as its others are.

#include <gmock/gmock.h>

#include "src/posts/new_posts.h"
#include "src/posts/posts.h"
#include "src/publishing/publish.h"
#include "src/site/site_settings.h"
#include "tests/support/generator_build.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(JekyllPosts, AreDatedAndTitledAsJekyllDoesAndANewOneGetsTheirLayout) {
  test::set_clock("2026-01-05T08:00:00");
  const Path site = test::copy_fixture("sites/jekyll_dated");
  const ProjectConfig config = load_project_config(site);
  ASSERT_EQ(config.preset, Preset::jekyll);

  std::vector<std::string> listed;
  const SitePosts posts = load_site_posts(site);
  for (const auto& post : posts.blog.at("en").published) listed.push_back(post.title + " | " + post.date);
  EXPECT_THAT(listed, ElementsAre("Spring tides | 2017-03-04", "Welcome To Jekyll | 2016-05-20"));

  const Path draft = test::must(create_blog_post(site, "Neap tides", "Small ones", "en", "The moon rests.", config));
  EXPECT_THAT(test::read(draft), HasSubstr("layout: \"post\"\n"));
  const auto published = test::must(publish_post_file(site, "en", "neap-tides.md", config, parse_post_date("2026-01-05T09:00")));
  EXPECT_EQ(published.path, site / "_posts/2026-01-05-neap-tides.md");

  const auto build = test::build_site(test::Generator::jekyll, site);
  ASSERT_TRUE(build.run.succeeded()) << build.log();
  const std::string page = build.read("2026/01/05/neap-tides.html");
  // minima's post layout: the title as a heading, and the date.
  EXPECT_THAT(page, HasSubstr("class=\"post-title p-name\""));
  EXPECT_THAT(page, HasSubstr("Neap tides"));
  EXPECT_THAT(page, HasSubstr("Jan 5, 2026"));
  // The home page lists the new post first, as Inkharbour does.
  const std::string home = build.read("index.html");
  EXPECT_LT(home.find("Neap tides"), home.find("Spring tides"));
  EXPECT_THAT(build.files(), Contains("2016/05/20/welcome-to-jekyll.html"));
  EXPECT_THAT(build.read("2016/05/20/welcome-to-jekyll.html"), HasSubstr("Welcome To Jekyll"));
}

}  // namespace
}  // namespace inkharbour
