// A site that an earlier version set up with its drafts flagged in a folder that its generator builds
// whole keeps them there until the user asks; then they move apart, teasers, schedule and all.

#include "src/publishing/drafts_apart.h"

#include "src/posts/plan.h"
#include "src/posts/post_changes.h"
#include "src/posts/teasers.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::files_in;
using test::must;
using testing::ElementsAre;

// Drafts and published posts share one folder, so the flag in a post's front matter is all that
// separates them.
ProjectConfig astro_flagged() {
  return {.content_paths = ContentPaths{{{"en", {"src/content/blog", "src/content/blog"}}}},
          .preset = Preset::astro,
          .drafts = Drafts::flag};
}

TEST(KeepDraftsApart, MovesFlaggedDraftsWithTheirTeasersAndScheduleOutOfTheBuiltFolder) {
  ProjectConfig config = astro_flagged();
  const Path site = make_site({{"src/content/blog/out.md", yaml_post("title: Out")},
                               {"src/content/blog/fog.md", yaml_post("title: Fog\ndraft: true")}},
                              config);
  EXPECT_TRUE(drafts_reach_build(config));
  EXPECT_THAT(drafts_in_build_notice(config).value_or(""), testing::HasSubstr("Astro builds every file"));
  // With flagged drafts the answer depends on the generator alone: Hugo and Docusaurus don't let
  // them into the build, the others listed do. The check after the loop shows that Astro's answer
  // turns to false once drafts have a folder of their own.
  for (auto [preset, reaches] : {std::pair{Preset::hugo, false}, {Preset::eleventy, true}, {Preset::next, true},
                                 {Preset::generic, true}, {Preset::docusaurus, false}}) {
    EXPECT_EQ(drafts_reach_build({.preset = preset, .drafts = Drafts::flag}), reaches) << kPresetIds[preset];
  }
  EXPECT_FALSE(drafts_reach_build({.preset = Preset::astro, .drafts = Drafts::folder}));

  // The teasers and the schedule have to exist before the move, while the draft is still at its
  // old path, since the test is about both following it to the new one.
  must(save_post_teasers(teaser_files_of(site, config, site / "src/content/blog/fog.md"), {"L", "T"}));
  must(plan_schedule_draft(site, "en", "fog.md", "2030-01-01T09:00"));

  const auto moved = must(keep_drafts_apart(site));
  // Moved drafts are named by language and file name, without their folder.
  EXPECT_THAT(moved.moved, ElementsAre("en/fog.md"));
  EXPECT_EQ(describe_drafts_moved(moved), "Moved 1 draft out of the built folder, to .inkharbour/drafts/.");
  EXPECT_THAT(files_in(site / "src/content/blog"), ElementsAre("out.md"));
  // The move rewrites the settings stored in the site, while the local config still holds the old
  // ones, so they are loaded again. The new queue folder repeats the old path below
  // .inkharbour/drafts.
  const auto stored = load_project_config(site);
  EXPECT_EQ(stored.drafts, Drafts::folder);
  EXPECT_EQ(stored.content_paths->langs.at("en").queue, ".inkharbour/drafts/src/content/blog");
  EXPECT_FALSE(drafts_in_build_notice(stored));
  const auto posts = blog_posts_for_lang(load_site_posts(site), "en");
  // Ends the test if the draft is missing, because the lines after it index the list.
  ASSERT_EQ(posts.queue.size(), 1u);
  EXPECT_EQ(posts.queue[0].path, site / ".inkharbour/drafts/src/content/blog/fog.md");
  EXPECT_EQ(posts.queue[0].social, (SocialPosts{"L", "T"}));
  EXPECT_EQ(posts.queue[0].publish_at, "2030-01-01T09:00");
  ASSERT_EQ(posts.published.size(), 1u);
  // Asked again, there is nothing left to move.
  EXPECT_TRUE(must(keep_drafts_apart(site)).moved.empty());
}

TEST(KeepDraftsApart, ADraftInAFolderOfItsOwnHoldsEverythingWhereItIsAndIsNamed) {
  // fog.md could move by itself, but trip/index.md shares its folder with an image. The mix shows
  // that one draft that can't be moved stops them all.
  const Path site = make_site({{"src/content/blog/fog.md", yaml_post("title: Fog\ndraft: true")},
                               {"src/content/blog/trip/index.md", yaml_post("title: Trip\ndraft: true")},
                               {"src/content/blog/trip/map.png", "png"}},
                              astro_flagged());
  const auto refused = keep_drafts_apart(site);
  // Must end the test if the call succeeded, since error() may be read only from a failed result.
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().full(), testing::HasSubstr("move src/content/blog/trip/index.md into .inkharbour/drafts/"));
  // The refusal comes before anything is changed: the drafts stay where they were, and below, the
  // stored setting still says that they are flagged. A half-done move would leave some drafts
  // where the settings no longer look for them.
  EXPECT_THAT(files_in(site / "src/content/blog"), ElementsAre("fog.md", "trip/index.md", "trip/map.png"));
  EXPECT_EQ(load_project_config(site).drafts, Drafts::flag);
}

}  // namespace
}  // namespace inkharbour
