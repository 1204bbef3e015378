/*
 * Widens a month to whole calendar weeks.
 */
#include "src/screens/month_weeks.h"

namespace inkharbour {

namespace chrono = std::chrono;

DateRange weeks_of_month(chrono::year_month month) {
  const chrono::sys_days first(month / 1);
  const chrono::sys_days last(month / chrono::last);
  // Weekday differences run from 0 to 6 days. May 2024, Wednesday to Friday, gives 29 April to 2
  // June.
  return {first - (chrono::weekday(first) - chrono::Monday), last + (chrono::Sunday - chrono::weekday(last))};
}

}  // namespace inkharbour
