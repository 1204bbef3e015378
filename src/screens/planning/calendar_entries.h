#pragma once

// What the calendar lists, and on which day.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hearthframe/src/library/item.h"
#include "src/posts/posts.h"
#include "src/screens/month_weeks.h"

namespace inkharbour {

using CalendarEntry = std::variant<Post, NetworkPost, hearthframe::library::Item>;

/// One line of a day.
struct DayEntry {
  CalendarEntry entry;
  std::optional<base::TimeOfDay> time;
  bool scheduled = false;  ///< A draft that stands there by its publish time in the plan.
};

using DayMap = std::map<base::Date, std::vector<DayEntry>>;

/// The posts that went out, the scheduled drafts and the other applications' library items that fall on
/// `days`. A day has those without a time first, then the others by time.
DayMap gather_calendar_entries(const SitePosts& posts, const std::vector<hearthframe::library::Item>& items,
                               DateRange days);

/// The day on which the entry stands.
std::optional<base::Date> day_entry_date(const DayEntry& day_entry);

const std::string& entry_title(const CalendarEntry& entry);
/// Empty for a library item.
std::string entry_lang(const CalendarEntry& entry);
/// The post's file; empty for a library item.
Path entry_post_path(const CalendarEntry& entry);

}  // namespace inkharbour
