/*
 * Tests how another app is started from its id. The id leads to a folder under Programs and to a
 * program of the same name inside it; a bad id, a missing program and a failed start each give
 * their own message.
 */
#include "hearthframe/src/apps.h"

#include <gmock/gmock.h>

#include "platform/environment.h"
#include "platform/files.h"
#include "tests/support/recorded_program.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

platform::Path programs() { return *platform::local_data_folder() / "Programs"; }

TEST(Apps, AreStartedFromTheFolderOfTheirName) {
  test::RecordedProgram program("app");
  // One id has a display name, which names its folder; the other has none and serves as the folder
  // name itself.
  for (const auto& [id, folder] : {std::pair{"tindlewave", "Tindlewave"}, {"other-2", "other-2"}}) {
    test::must(platform::create_folders(programs() / folder));
    std::filesystem::create_symlink(program.path(), programs() / folder / id);
    test::must(launch_app(id));
    EXPECT_THAT(program.next_start(), testing::IsEmpty());
  }
}

TEST(Apps, SayWhyTheyDidNotStart) {
  test::set_env("TOVELUND_SITE_URL", "https://maker.example/");
  // A folder stands where the program should be, and that does not count as installed.
  test::must(platform::create_folders(programs() / "Ambrosel/ambrosel"));
  EXPECT_EQ(test::error_of(launch_app("ambrosel")),
            "Ambrosel isn't installed: get it at https://maker.example/en/apps/ambrosel.");

  test::write(programs() / "Tindlewave/tindlewave", "not executable");
  EXPECT_THAT(test::error_of(launch_app("tindlewave")), testing::StartsWith("Couldn't open Tindlewave: "));
}

TEST(Apps, AnIdCannotNameAnyOtherProgram) {
  // Even "Ambrosel" is refused: an id is lower case, and only the folder carries the display name.
  for (const char* id : {"/bin/true", "../true", "..", "Ambrosel", "a b", ""}) {
    EXPECT_THAT(test::error_of(launch_app(id)), testing::HasSubstr("isn't a plain name")) << id;
  }
}

}  // namespace
}  // namespace hearthframe
