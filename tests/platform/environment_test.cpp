/*
 * Checks where the user's folders are looked for, from HOME, the XDG variables and the answer of a
 * faked xdg-user-dir.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace platform {
namespace {

TEST(KnownFolders, FollowTheXdgRules) {
  test::set_env("HOME", "/home/ada");
  test::set_env("XDG_CONFIG_HOME", "/elsewhere");
  // A relative path does not count here, so the data folder falls back to .local/share below HOME.
  test::set_env("XDG_DATA_HOME", "relative");
  EXPECT_EQ(roaming_folder(), Path("/elsewhere"));
  EXPECT_EQ(local_data_folder(), Path("/home/ada/.local/share"));

  test::fake_program("xdg-user-dir", "echo /home/ada/Dokumente");
  EXPECT_EQ(documents_folder(), Path("/home/ada/Dokumente"));
  // An answer that is just the home folder names no documents folder, so Documents below it is
  // expected.
  test::fake_program("xdg-user-dir", "echo /home/ada/");
  EXPECT_EQ(documents_folder(), Path("/home/ada/Documents"));

  test::set_env("HOME", std::nullopt);
  EXPECT_EQ(local_data_folder(), std::nullopt);
  EXPECT_EQ(documents_folder(), std::nullopt);
}

}  // namespace
}  // namespace platform
