#pragma once

#include "src/screens/planning/calendar_state.h"
#include "webui/node.h"

namespace inkharbour {

/// One entry in its day. A click opens it, a press starts a drag, and its pen or a right click opens the
/// edit form.
webui::Node calendar_item(const CalendarState& state, const DayEntry& day_entry, bool show_lang);

}  // namespace inkharbour
