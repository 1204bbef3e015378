#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// One month of posts, scheduled drafts and library items, which the user can drag to other days.
webui::Node Calendar(const Workspace& workspace);

}  // namespace inkharbour
