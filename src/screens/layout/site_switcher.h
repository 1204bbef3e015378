#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The drop-down list of the known sites, from which the user also opens another or forgets this one.
webui::Node SiteSwitcher(const Workspace& workspace);

}  // namespace inkharbour
