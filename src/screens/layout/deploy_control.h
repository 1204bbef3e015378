#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The toolbar's Deploy button, and the dialog from which the site's deploy command is set and run.
webui::Node DeployControl(const Workspace& workspace);

}  // namespace inkharbour
