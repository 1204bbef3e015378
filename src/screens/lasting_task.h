#pragma once

#include <string>

#include "src/screens/app_state.h"
#include "webui/task.h"

namespace inkharbour {

/// Starts work that a change of tab or site must not cancel, because it costs credits or goes public.
/// The task leaves its outcome in the calling screen's `status`; when that screen is gone by then, the
/// outcome becomes the layout's notice.
void spawn_lasting(const LayoutState& layout, const webui::Signal<std::string>& status, webui::Task<> task);

}  // namespace inkharbour
