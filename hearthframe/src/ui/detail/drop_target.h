#pragma once

#include <vector>

#include "platform/paths.h"
#include "webui/node.h"
#include "webui/signal.h"

namespace hearthframe {

/// Lets an element take dropped files. `drag_over` is true while something is held over it.
std::vector<webui::Attr> file_drop_target(const webui::Signal<bool>& drag_over,
                                          const webui::Callback<std::vector<platform::Path>>& on_files);

}  // namespace hearthframe
