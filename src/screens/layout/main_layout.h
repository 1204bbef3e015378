#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The window while a site is open: header, toolbar and the current tab's panels. It owns the LayoutState
/// and the long-running tasks, all of which outlast a switch to another site.
webui::Node MainLayout(const AppState& app);

}  // namespace inkharbour
