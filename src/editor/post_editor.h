#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// Edits `selected_post`, which it keeps up to date with every keystroke, and saves it by itself: after a
/// pause, before another post is loaded, and when it leaves the page.
webui::Node PostEditor(const Workspace& workspace);

}  // namespace inkharbour
