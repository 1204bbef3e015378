#pragma once

// Dates and wall-clock times without a zone. platform/clock.h ties them to the computer's.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace base {

using Date = std::chrono::year_month_day;
/// Since midnight.
using TimeOfDay = std::chrono::nanoseconds;

struct LocalDateTime {
  Date date{};
  TimeOfDay time{};

  auto operator<=>(const LocalDateTime&) const = default;
};

Date add_days(Date date, int days);

/// Reads the whole text by a pattern of %Y %m %d %H %M %S and literal characters. Fields the pattern
/// leaves out are those of 1970-01-01T00:00:00; all but the year may be written with one digit.
std::optional<LocalDateTime> parse_date_time(std::string_view text, std::string_view pattern);
/// A day written whole as YYYY-MM-DD, from 0001-01-01 to 9999-12-31.
std::optional<Date> parse_day(std::string_view text);
/// Takes between `least` and `most` digits off the front of `text`, as a number.
std::optional<int> take_number(std::string_view& text, size_t least, size_t most);
inline constexpr Date kLastDay = std::chrono::year(9999) / 12 / 31;
/// A date-time written with its offset from UTC.
struct OffsetDateTime {
  LocalDateTime clock;  ///< As written.
  std::chrono::seconds offset{};

  auto operator<=>(const OffsetDateTime&) const = default;
};
/// RFC 3339 (2024-05-01T09:30:00.5+02:00, with T, t or a blank, and Z), or as Jekyll writes it, with a
/// blank before the offset (2024-01-05 10:00:00 +0100). Seconds are required.
std::optional<OffsetDateTime> parse_offset_date_time(std::string_view text);

/// Writes by a pattern of %Y %m %d %-d %H %M %S, and %B %b %A %a for English month and day names.
std::string format_date_time(LocalDateTime moment, std::string_view pattern);
inline std::string format_date(Date date, std::string_view pattern = "%Y-%m-%d") {
  return format_date_time({date}, pattern);
}
inline std::string format_time(TimeOfDay time) {
  return format_date_time({std::chrono::sys_days(), time}, "%H:%M");
}
/// As in +02:00.
std::string format_utc_offset(std::chrono::seconds offset);

}  // namespace base
