/*
 * Turns instants into local dates and times with the system's zone rules, and finds the offset
 * that fits a wall-clock time. The functions for the current time all go through now(), so an
 * installed clock moves them together.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

constinit const base::NeverDestroyed<Clock> detail::real_clock;

namespace {

namespace chrono = std::chrono;

chrono::seconds zone_offset(chrono::sys_seconds instant) {
  tzset();  // The zone can change while the window is open.
  const std::time_t time = instant.time_since_epoch().count();
  std::tm local{};
  return chrono::seconds(localtime_r(&time, &local) ? local.tm_gmtoff : 0);
}

}  // namespace

Instant now() { return current_clock().now(); }

int64_t unix_seconds() { return chrono::floor<chrono::seconds>(now()).time_since_epoch().count(); }
base::LocalDateTime local_now() { return to_local(now()); }
base::Date today() { return local_now().date; }

std::string today_text() { return base::format_date(today()); }

chrono::seconds utc_offset_at(Instant instant) {
  return zone_offset(chrono::floor<chrono::seconds>(instant));
}

base::LocalDateTime to_local(Instant instant) {
  // Adding the offset makes the UTC calendar read as local: 23:30 at +1 h becomes 00:30 of the
  // next day.
  const auto shifted = instant + utc_offset_at(instant);
  const auto day = chrono::floor<chrono::days>(shifted);
  return {day, shifted - day};
}

std::optional<chrono::seconds> utc_offset_at(base::LocalDateTime local) {
  const chrono::sys_seconds as_utc =
      chrono::sys_days(local.date) + chrono::floor<chrono::seconds>(local.time);
  // Only the offsets in force a day before and a day after can apply.
  for (const auto nearby : {as_utc - chrono::days(1), as_utc + chrono::days(1)}) {
    const auto offset = zone_offset(nearby);
    // An offset fits only if it is in force at the instant it leads to. Where clocks jump from
    // 02:00 (+1 h) to 03:00 (+2 h), 02:30 has none: +1 h leads to 01:30 UTC, already at +2 h, and
    // +2 h to 00:30 UTC, still at +1 h.
    if (zone_offset(as_utc - offset) == offset) return offset;
  }
  return std::nullopt;
}

}  // namespace platform
