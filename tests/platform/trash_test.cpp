/*
 * Moves a file and a folder to the home trash inside the sandbox, then checks the errors for a
 * missing file and for a trash that cannot be used.
 */
#include "platform/trash.h"

#include <filesystem>

#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::must;
using testing::ElementsAre;

TEST(Trash, TakesAFileOrAFolderAndSaysWhereItCannot) {
  const Path site = test::make_folder("site", {{"a.md", "text"}, {"trip/index.md", "trip"}});
  const Path trash = test::sandbox() / "home/.local/share/Trash";
  must(move_to_trash(site / "a.md"));
  must(move_to_trash(site / "trip"));
  EXPECT_THAT(test::files_in(site), testing::IsEmpty());
  EXPECT_THAT(test::files_in(trash / "files"), ElementsAre("a.md", "trip/index.md"));
  // The trash keeps the content under files and, under info, a note of the path it came from,
  // which restoring needs.
  EXPECT_THAT(test::read(trash / "info/a.md.trashinfo"),
              testing::HasSubstr("Path=" + (site / "a.md").string() + "\n"));
  EXPECT_TRUE(move_to_trash(site / "gone.md").error().not_found());

  fs::remove_all(trash);
  // A plain file now stands where the trash folder belongs, so the move fails and must leave b.md
  // in place.
  test::write(trash, "not a folder");
  test::write(site / "b.md", "text");
  EXPECT_FALSE(move_to_trash(site / "b.md"));
  EXPECT_EQ(test::read(site / "b.md"), "text");
}

}  // namespace
}  // namespace platform
