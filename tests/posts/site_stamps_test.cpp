/*
 * Checks which files site_file_stamps covers and that a change to one of them shows. A caller
 * takes stamps, takes them again later and compares the two lists, so a file missing from them is
 * a change that goes unnoticed, and a needless one makes the lists differ for nothing. The helpers
 * list the stamped paths and move a file's time.
 */
#include "src/posts/site_stamps.h"

#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using platform::Path;

std::vector<std::string> stamped_files(const Path& site) {
  std::vector<std::string> files;
  // Paths are made relative to the site, so the expected lists don't depend on where the test
  // folder lies.
  for (const auto& stamp : site_file_stamps(site)) files.push_back(stamp.path.lexically_relative(site));
  return files;
}

// Sets the time five seconds ahead of the file's own instead of to the present, so the change
// shows even on a file system with coarse times and without waiting.
void touch(const Path& path) { last_write_time(path, last_write_time(path) + std::chrono::seconds(5)); }

TEST(SiteStamps, CoverPostFoldersBundleIndexesAndThePlan) {
  const auto site = test::make_folder("site", {{"inkharbour.yaml", "preset: inkharbour\n"},
                                               {".inkharbour/plan.json", "{}"},
                                               {".inkharbour/crossposts.json", "{}"},
                                               {"content/en/queue/a.md", ""},
                                               {"content/en/blog/b.md", ""},
                                               {"content/en/blog/b.social.json", ""},
                                               {"content/en/blog/b/index.fr.md", ""},
                                               {"content/en/blog/b/photo.jpg", ""},
                                               {"content/en/x/published/c.md", ""},
                                               {"content/en/about.md", ""}});
  // The settings, the cross-post record, the bundle's photo and a page outside the post folders
  // have no stamp; the bundle's folder has one itself. The order goes by path element: the folder
  // b and what it holds come before b.md, whereas plain text order would put b.md ahead of
  // b/index.fr.md.
  EXPECT_THAT(
      stamped_files(site),
      testing::ElementsAre(".inkharbour/plan.json", "content/en/blog/b", "content/en/blog/b/index.fr.md",
                           "content/en/blog/b.md", "content/en/blog/b.social.json", "content/en/queue/a.md",
                           "content/en/x/published/c.md"));

  const auto before = site_file_stamps(site);
  touch(site / "inkharbour.yaml");
  touch(site / "content/en/blog/b/photo.jpg");
  EXPECT_EQ(site_file_stamps(site), before);
  touch(site / "content/en/blog/b/index.fr.md");
  EXPECT_NE(site_file_stamps(site), before);
}

TEST(SiteStamps, CoverPostsWithinSectionsWhereDraftsAreFlagged) {
  const std::string settings =
      "preset: hugo\ndrafts: flag\ncontent_paths:\n  langs:\n    en:\n      queue: posts\n      blog: posts\n";
  const auto site = test::make_folder("site", {{"inkharbour.yaml", settings},
                                               {"posts/go/channels.md", ""},
                                               {"posts/go/deep/er/rules.md", ""},
                                               {"posts/go/deep/er/notes.txt", ""}});
  // Sections are followed to any depth here, and a text file next to a post still doesn't count.
  const auto before = site_file_stamps(site);
  touch(site / "posts/go/deep/er/notes.txt");
  EXPECT_EQ(site_file_stamps(site), before);
  touch(site / "posts/go/deep/er/rules.md");
  EXPECT_NE(site_file_stamps(site), before);
  // Taken afresh, since the touch of rules.md already made the stamps differ from the first list,
  // and comparing with that one would prove nothing about channels.md.
  const auto later = site_file_stamps(site);
  touch(site / "posts/go/channels.md");
  EXPECT_NE(site_file_stamps(site), later);
}

TEST(SiteStamps, SharedFolderIsScannedOnceAndAMissingSiteHasNone) {
  const auto site = test::make_folder("site", {{"inkharbour.yaml", R"(preset: generic
content_paths:
  langs:
    en: {queue: posts, blog: posts}
    fr: {queue: posts, blog: posts, suffix: fr}
)"},
                                               {"posts/a.md", ""}});
  // Both languages name the folder posts, yet a.md has a single stamp.
  EXPECT_THAT(stamped_files(site), testing::ElementsAre("posts/a.md"));
  EXPECT_THAT(stamped_files(site / "missing"), testing::IsEmpty());
}

}  // namespace
}  // namespace inkharbour
