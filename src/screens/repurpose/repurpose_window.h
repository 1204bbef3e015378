#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The window that turns a recording and its transcript into drafts. It starts from the layout's
/// `repurpose_request` and closes by clearing `repurpose_open`, but never while a run is under way.
webui::Node RepurposeModal(const Workspace& workspace);

}  // namespace inkharbour
