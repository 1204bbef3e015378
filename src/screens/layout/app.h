#pragma once

#include <string>

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// "Inkharbour 0.1.61".
std::string window_title();

/// The root component: creates the AppState and shows AppView of it.
webui::Node App();

/// The hook that creates the cells, from the user's settings and the open site.
AppState use_app_state();
/// All that is in the window: the setup screen while no site is open, else the main layout.
webui::Node AppView(const AppState& app);

}  // namespace inkharbour
