/*
 * Checks the one-line summary of a site's posts folders: a lone language goes unnamed, while two
 * are each introduced by their code, `de` before `en`.
 */
#include "src/screens/settings/folder_summary.h"

#include "tests/support/sites.h"

namespace inkharbour {
namespace {

TEST(PostsFolderSummary, NamesTheLanguagesOnlyWhenThereAreSeveral) {
  ProjectConfig config = flag_config();
  EXPECT_EQ(posts_folder_summary(config), "posts in posts, drafts marked draft: true");
  config.drafts = Drafts::folder;
  config.content_paths->langs["de"] = {"neu", "alt"};
  EXPECT_EQ(posts_folder_summary(config),
            "de: drafts in neu, published in alt · en: drafts in posts, published in posts");
}

}  // namespace
}  // namespace inkharbour
