#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The blog tab's right panel: the selected post roughly as the site will show it, below its share
/// buttons and teasers.
webui::Node PreviewPanel(const Workspace& workspace);

}  // namespace inkharbour
