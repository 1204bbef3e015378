/*
 * Checks which files in a folder are listed as posts and what slug a file name gives.
 */
#include "src/site/post_files.h"

#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

TEST(PostFiles, ListsMarkdownFilesAndBundlesInPathOrder) {
  const Path blog = test::make_folder("blog");
  // The last name makes index.md a folder, which must not pass for a bundle's index.
  for (auto name :
       {"trip-b.mdx", "about.md", "index.md", "_index.fr.md", "notes.txt", "Draft.MD", ".md", "trip/index.md",
        "trip/index.fr.md", "trip/notes.md", "trip/deep/index.md", "photos/a.jpg", "odd/index.md/x"}) {
    test::write(blog / name, "");
  }
  // Paths compare by component, so everything in "trip" precedes "trip-b.mdx", although "-" sorts
  // before "/" as a character.
  EXPECT_THAT(list_post_files(blog), testing::ElementsAre(blog / "about.md", blog / "trip/index.fr.md",
                                                          blog / "trip/index.md", blog / "trip-b.mdx"));
  EXPECT_THAT(list_post_files(blog / "missing"), testing::IsEmpty());
}

TEST(PostFiles, SlugsLeaveOutDateAndLanguage) {
  // A date or language is dropped only from a Markdown name that has the right shape around it:
  // "2024-05-01.md" has nothing after the date and "fr.md" is all name, so both stay whole.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-05-01-hello.fr.md", "hello"},
      {"my-post.draft.md", "my-post.draft"},
      {"a/b/index.md", "b"},
      {"notes/2024-05-01-hello.fr.md", "hello"},
      {"fourthpost/fourthpost.md", "fourthpost"},
      {"2024-05-01-.md", ""},
      {"2024-05-01.md", "2024-05-01"},
      {"post.en-GB.mdx", "post"},
      {"post.fr.txt", "post.fr"},
      {"fr.md", "fr"},
      {".hidden", ".hidden"},
      {".fr.md", ""},
  };
  for (auto [name, slug] : cases) EXPECT_EQ(post_slug_from_file_name(name), slug) << name;
}

}  // namespace
}  // namespace inkharbour
