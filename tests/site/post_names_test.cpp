/*
 * Checks how titles become slugs, how a free file name is chosen, and which relative paths may
 * name a post.
 */
#include "src/site/post_names.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

TEST(PostNames, Slugs) {
  const struct {
    // The file-name form drops accents and apostrophes; the other keeps accented letters and turns
    // apostrophes into hyphens.
    const char *text, *file_name, *keeping_letters;
  } cases[] = {
      {"Hello, World!", "hello-world", "hello-world"},
      {"C'est l'ÉTÉ", "cest-lete", "c-est-l-été"},
      {" -a.b/c_d\\e -- ", "a-b-c-de", "a-b-c-d-e"},
      {"Привет × Straße²", "привет-straße²", "привет-straße²"},
      {"?!…", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slugify_file_name(c.text), c.file_name);
    EXPECT_EQ(slugify_text(c.text), c.keeping_letters);
  }
}

TEST(PostNames, FilesFoldersAndDanglingLinksAllTakeAName) {
  const Path folder = test::make_folder("queue", {{"post.md", ""}, {"post-2.md/", ""}});
  create_symlink(Path("nowhere"), folder / "post-3.md");
  // An empty title falls back to "post". A link without a target still occupies post-3.md, so an
  // existence check that follows links would wrongly offer that name.
  EXPECT_EQ(free_post_path(folder, "", ""), folder / "post-4.md");
}

TEST(PostNames, OnlyAMarkdownFileOrABundlesIndexIsAPostsName) {
  // Within sections too: notes/a.md, notes/trip/index.md.
  for (const char* name : {"a.md", "a.fr.mdx", "trip/index.md", "trip/index.fr.md", "notes/a.md", "a/b/index.md"})
    EXPECT_TRUE(is_post_name(name)) << name;
  // Hidden parts, section indexes, backslashes, empty parts and dot segments are refused, so an
  // accepted name can't lead out of its folder.
  for (const char* name : {"", "a.txt", ".a.md", "/a.md", "../index.md", "./index.md", "a\\b.md", "notes/_index.md",
                           "notes/.drafts/a.md", "notes/a.txt", "a//b.md", "a/index./../b.md"}) {
    EXPECT_FALSE(is_post_name(name)) << name;
  }
}

}  // namespace
}  // namespace inkharbour
