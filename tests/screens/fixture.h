#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "src/screens/app_state.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"
#include "webui/headless/headless_host.h"

namespace inkharbour {

/// For tests of the whole window, on a headless page.
class ScreenTest : public testing::Test {
 protected:
  /// Starts the program's window (anew) on the user's settings as they are on disk.
  void launch();
  /// Saves these as the user's settings first.
  void launch(const AppConfig& settings);
  /// With this site open.
  void launch_on(const Path& site) { launch(AppConfig{.project_path = site}); }

  /// The titles of a language's drafts, as the window has them.
  std::vector<std::string> loaded_drafts(std::string_view lang = "en");

  std::optional<webui::HeadlessHost> page;
  AppState app;  ///< The launched window's cells.

  /// Closes the window while the sandbox is still there.
  void TearDown() override { page.reset(); }
};

}  // namespace inkharbour
