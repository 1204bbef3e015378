#pragma once

#include "webui/node.h"
#include "webui/signal.h"

namespace inkharbour {

/// The assistant-connection window in this program's words. It closes by clearing `visible`.
webui::Node McpModal(const webui::Signal<bool>& visible);

}  // namespace inkharbour
