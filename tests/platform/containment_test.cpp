/*
 * Checks how paths are resolved through symbolic links, and how a set of folders decides whether a
 * path lies inside it. Each test builds a small tree, adds links to it and compares the answers
 * with paths spelled from the tree's root. That root goes through real_path first, so a link above
 * the tree cannot make two equal places look different.
 */
#include "platform/containment.h"

#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Containment, ARealPathFollowsEveryLinkAndKeepsWhatIsMissing) {
  const Path root = real_path(test::make_folder("d", {{"site/posts/a.md", ""}, {"outside/", ""}}));
  // A relative target counts from the link's own folder, so "../outside" seen from site is
  // root/outside.
  fs::create_symlink("../outside", root / "site/away");
  fs::create_symlink(root / "site/away/gone.md", root / "site/posts/dangling.md");
  // This link names itself, so following it would never end; the case below expects such a path
  // back unchanged.
  fs::create_symlink("loop", root / "site/loop");
  const std::pair<Path, Path> cases[] = {
      {root / "site/./posts//a.md", root / "site/posts/a.md"},
      {root / "site/away/new/b.md", root / "outside/new/b.md"},
      {root / "site/posts/dangling.md", root / "outside/gone.md"},
      {root / "site/away/../posts/a.md", root / "posts/a.md"},  // ".." after a link leaves its target
      {root / "site/missing/../posts/a.md", root / "site/posts/a.md"},
      {root / "site/loop/x", root / "site/loop/x"},
  };
  for (const auto& [path, real] : cases) EXPECT_EQ(real_path(path), real) << path;
  EXPECT_EQ(real_path("d/site"), root / "site");
  // Made of all of them at once, whose ways share their parts, an enclosure resolves each as alone.
  std::vector<Path> paths, reals;
  for (const auto& [path, real] : cases) paths.push_back(path), reals.push_back(real);
  EXPECT_EQ(Enclosure(paths), Enclosure(reals));
}

TEST(Containment, AnEnclosureHoldsWhatLiesInItsFoldersOnceLinksAreResolved) {
  const Path root = real_path(test::make_folder("d", {{"site/posts/a.md", ""}, {"shared/b.md", ""}}));
  fs::create_symlink(root / "shared", root / "site/posts/shared");
  fs::create_symlink("../../shared/b.md", root / "site/posts/b.md");
  fs::create_symlink("a.md", root / "site/posts/c.md");

  const Enclosure site({root / "site"});
  for (auto inside : {"site", "site/posts/a.md", "site/posts/c.md", "site/posts/new.md"}) {
    EXPECT_TRUE(site.holds(root / inside)) << inside;
  }
  // "sites" begins with the same letters as "site" but is another name, so comparing the paths as
  // plain text would let it in.
  for (auto outside : {"site/posts/b.md", "site/posts/shared/new.md", "sites", "shared", "site/.."}) {
    EXPECT_FALSE(site.holds(root / outside)) << outside;
  }
  EXPECT_TRUE(site.holds_entry(root / "site/posts/a.md"));
  EXPECT_FALSE(site.holds_entry(root / "site/posts/b.md"));
  // The second folder is itself a link to root/shared, where b.md leads, so the enclosure's own
  // folders must be resolved as well.
  EXPECT_TRUE(Enclosure({root / "site", root / "site/posts/shared"}).holds(root / "site/posts/b.md"));
  EXPECT_FALSE(Enclosure().holds(root));
}

}  // namespace
}  // namespace platform
