#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// Shown while no site is open: the known sites, and the ways to open or start another.
webui::Node SetupScreen(const AppState& app);

}  // namespace inkharbour
