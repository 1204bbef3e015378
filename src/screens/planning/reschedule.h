#pragma once

#include "base/result.h"
#include "src/screens/planning/calendar_entries.h"

namespace inkharbour {

/// Moves an entry of the calendar: a draft in the plan (at 09:00 unless a time is given), a post that went
/// out in its own file, a library item in its record. A blog draft is not moved into the past. An error's
/// full text is ready to be shown.
Result<> reschedule_post(const Path& site, const DayEntry& day_entry, const PostMoment& to);

}  // namespace inkharbour
