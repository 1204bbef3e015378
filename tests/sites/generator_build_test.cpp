// The real builds that the other tests of this folder read: each fixture site builds as it is.

#include "tests/support/generator_build.h"

#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

namespace test {
namespace {

using testing::Contains;
using testing::IsEmpty;

TEST(GeneratorBuild, HugoBuildsTheFixtureAndLeavesNothingInTheSite) {
  const auto site = copy_fixture("sites/hugo_blog");
  // Listed before the build, so that any cache, lock or output folder that the generator left in
  // the site would show up in the comparison at the end.
  const auto before = files_in(site);
  const auto build = build_site(Generator::hugo, site);
  ASSERT_TRUE(build.run.succeeded()) << build.log();
  EXPECT_THAT(build.files(), Contains("posts/first-light/index.html"));
  EXPECT_THAT(build.read("posts/first-light/index.html"), testing::HasSubstr("The harbour wakes"));
  // The home page lists the post, so its title must turn up there as well as on the post's own
  // page.
  EXPECT_THAT(build.files_holding("First light"), Contains("index.html"));
  EXPECT_EQ(files_in(site), before);
}

TEST(GeneratorBuild, JekyllBuildsTheFixtureWithDebiansMinimaAndLeavesNothingInTheSite) {
  const auto site = copy_fixture("sites/jekyll_blog");
  const auto before = files_in(site);
  const auto build = build_site(Generator::jekyll, site);
  ASSERT_TRUE(build.run.succeeded()) << build.log();
  // Jekyll takes the date from the post's file name and, in this site, turns it into folders.
  EXPECT_THAT(build.files(), Contains("2026/01/05/first-light.html"));
  EXPECT_THAT(build.files(), Contains("feed.xml"));
  EXPECT_THAT(build.files_holding("First light"), Contains("index.html"));
  EXPECT_EQ(files_in(site), before);
}

TEST(GeneratorBuild, DraftsAreBuiltOnlyWhenAsked) {
  const auto site = copy_fixture("sites/jekyll_blog");
  // Jekyll reads the _drafts folder only when asked for drafts.
  write(site / "_drafts/rough.md", "---\nlayout: post\ntitle: Rough\n---\n\nNot yet.\n");
  EXPECT_THAT(build_site(Generator::jekyll, site).files_holding("Not yet."), IsEmpty());
  // The second build shows that the text can be found at all; without it, the empty result above
  // would prove little.
  EXPECT_THAT(build_site(Generator::jekyll, site, {.drafts = true}).files_holding("Not yet."),
              testing::Not(IsEmpty()));
}

}  // namespace
}  // namespace test
