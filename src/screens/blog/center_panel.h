#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The blog tab's middle panel: the new-post form, or the editor of the selected post.
webui::Node CenterPanel(const Workspace& workspace);

}  // namespace inkharbour
