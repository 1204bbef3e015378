#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The blog tab's left panel: one language's drafts and published posts, with search and a tag filter.
webui::Node PostList(const Workspace& workspace);

}  // namespace inkharbour
