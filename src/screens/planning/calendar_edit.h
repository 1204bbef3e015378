#pragma once

// Moving an entry from the calendar, and the form for typing where to.

#include "src/screens/planning/calendar_state.h"
#include "webui/node.h"

namespace inkharbour {

/// Moves the entry and reads the posts and the library again. When it is refused, the error line says why.
bool apply_calendar_change(const CalendarState& state, const DayEntry& day_entry, const PostMoment& to);

/// Fills the form with the entry's day and time.
void open_calendar_edit(const CalendarState& state, const DayEntry& day_entry);

/// Nothing while the form is closed.
webui::Node CalendarEditForm(const CalendarState& state);

}  // namespace inkharbour
