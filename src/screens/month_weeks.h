#pragma once

// The days that a month's calendar shows: the editor's date picker and the planning tab's calendar.

#include <chrono>

#include "base/calendar.h"

namespace inkharbour {

/// Both days belong to it.
struct DateRange {
  base::Date first;
  base::Date last;
};

/// The whole weeks, Monday to Sunday, that hold the month's days.
DateRange weeks_of_month(std::chrono::year_month month);

}  // namespace inkharbour
