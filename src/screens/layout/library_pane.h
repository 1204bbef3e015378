#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The library tab: the shared library view, which opens this site's posts in their own tabs.
webui::Node LibraryPane(const Workspace& workspace);

}  // namespace inkharbour
