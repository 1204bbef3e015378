#pragma once

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// The blog posts of every language in columns, from idea to published, under a bar for adding ideas.
webui::Node Board(const Workspace& workspace);

}  // namespace inkharbour
