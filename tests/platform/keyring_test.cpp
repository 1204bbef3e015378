/*
 * Asks the user's keyring for its keys while the environment names no running session bus, and
 * expects an error even with prompts allowed. The fake dbus-launch would leave a file behind if it
 * were run.
 */
#include "platform/keyring.h"

#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

TEST(Keyring, NeverLaunchesASessionBus) {
  const Path launched = test::sandbox() / "launched";
  test::fake_program("dbus-launch", "touch '" + launched.native() + "'");
  test::set_env("DISPLAY", ":99");
  test::set_env("XDG_RUNTIME_DIR", test::make_folder("run").native());
  for (const auto& address : {std::optional<std::string>(), {""}, {"autolaunch:"}}) {
    test::set_env("DBUS_SESSION_BUS_ADDRESS", address);
    EXPECT_EQ(test::error_of(user_keyring().keys("app", KeyringPrompt::allowed)), "there is no session bus");
  }
  EXPECT_FALSE(path_exists(launched));
}

}  // namespace
}  // namespace platform
