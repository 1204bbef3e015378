#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The settings window: a form over the user's and the open site's settings. Only Save writes anything.
webui::Node SettingsModal(const AppState& app);

}  // namespace inkharbour
