/*
 * Turns dates, wall-clock times and UTC offsets into text and back, walking a pattern of % fields
 * and literal characters in both directions. parse_day and parse_offset_date_time check the outer
 * shape of a text first, then hand pieces of fixed width to parse_date_time. The helpers that take
 * digits shorten the caller's string_view as they go, so they must be called in the order of the
 * text. Text that does not fit gives nullopt.
 */
#include "base/calendar.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/text.h"

namespace base {
namespace {

namespace chrono = std::chrono;

constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

/// Takes the digits after a decimal point, of which nine count.
std::optional<chrono::nanoseconds> take_fraction(std::string_view& text) {
  const auto rest = trim_start(text, "0123456789");
  if (rest.size() == text.size()) return std::nullopt;
  std::string digits(text.substr(0, text.size() - rest.size()));
  // Padding to nine digits turns the fraction into nanoseconds: "5" becomes "500000000", half a
  // second. A longer fraction is cut, and nine digits still fit an int.
  digits.resize(9, '0');
  text = rest;
  return chrono::nanoseconds(*parse_integer<int>(digits));
}

bool all_digits(std::string_view text) { return std::ranges::all_of(text, is_ascii_digit); }

/// Z, or +hh:mm; also +hhmm where `compact` allows it.
std::optional<chrono::seconds> parse_utc_offset(std::string_view text, bool compact) {
  if (text == "Z" || text == "z") return chrono::seconds(0);
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const auto digits = text.substr(1);
  std::string_view hours, minutes;
  if (digits.size() == 5 && digits[2] == ':') {
    hours = digits.substr(0, 2), minutes = digits.substr(3);
  } else if (compact && digits.size() == 4) {
    hours = digits.substr(0, 2), minutes = digits.substr(2);
  }
  // `hours` is still empty when neither layout matched. "-05:30" passes and ends as -19800
  // seconds.
  if (hours.empty() || !all_digits(hours) || !all_digits(minutes)) return std::nullopt;
  const int h = *parse_integer<int>(hours), m = *parse_integer<int>(minutes);
  if (h > 23 || m > 59) return std::nullopt;
  const auto offset = chrono::hours(h) + chrono::minutes(m);
  return text[0] == '-' ? -offset : offset;
}

}  // namespace

// With fewer than `least` digits the text stays as it was. Digits beyond `most` stay in it: "2024"
// read with 1 and 2 gives 20 and leaves "24".
std::optional<int> take_number(std::string_view& text, size_t least, size_t most) {
  size_t length = 0;
  while (length < most && length < text.size() && is_ascii_digit(text[length])) ++length;
  if (length < least) return std::nullopt;
  const auto digits = text.substr(0, length);
  text.remove_prefix(length);
  return parse_integer<int>(digits);
}

// Goes through a plain count of days, so month ends and leap years come out right: 2024-02-28 plus
// 2 is 2024-03-01.
Date add_days(Date date, int days) { return chrono::sys_days(date) + chrono::days(days); }

std::optional<LocalDateTime> parse_date_time(std::string_view text, std::string_view pattern) {
  static constexpr std::string_view kFields = "YmdHMS";
  std::array values{1970, 1, 1, 0, 0, 0};
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%') {
      // The letter's place in kFields is also its index in `values`. The year takes exactly four
      // digits, the others one or two.
      const size_t field = kFields.find(pattern[++i]);
      const auto value = field == 0 ? take_number(text, 4, 4) : take_number(text, 1, 2);
      if (!value) return std::nullopt;
      values[field] = *value;
    } else if (text.starts_with(pattern[i])) {
      text.remove_prefix(1);
    } else {
      return std::nullopt;
    }
  }
  const auto [year, month, day, hour, minute, second] = values;
  const Date date = chrono::year(year) / month / day;
  // Text left over after the pattern fails, and date.ok() turns away days such as February 30.
  if (!text.empty() || !date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  // A leap second stays within its minute.
  return LocalDateTime{date,
                       chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(std::min(second, 59))};
}

std::optional<Date> parse_day(std::string_view text) {
  const bool whole = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                     std::ranges::all_of(std::array{0, 1, 2, 3, 5, 6, 8, 9},
                                         [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; });
  const auto day = whole ? parse_date_time(text, "%Y-%m-%d") : std::nullopt;
  if (!day || day->date.year() < chrono::year(1)) return std::nullopt;
  return day->date;
}

std::optional<OffsetDateTime> parse_offset_date_time(std::string_view text) {
  // Twenty is the shortest form: ten characters of date, a separator, eight of clock and a Z. The
  // length is tested first, which keeps text[10] in range.
  if (text.size() < 20 || !std::string_view("Tt ").contains(text[10])) return std::nullopt;
  // The fixed widths force two-digit fields here: a clock of eight characters less two colons
  // leaves six digits for three fields of at most two.
  const auto day = parse_date_time(text.substr(0, 10), "%Y-%m-%d");
  const auto clock = parse_date_time(text.substr(11, 8), "%H:%M:%S");
  text.remove_prefix(19);
  // Stays zero when there is no decimal point; a point without digits makes it nullopt, and the
  // whole text fails.
  std::optional fraction = chrono::nanoseconds(0);
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    fraction = take_fraction(text);
  }
  const bool spaced = text.starts_with(' ');
  const auto offset = parse_utc_offset(spaced ? text.substr(1) : text, spaced);
  if (!day || !clock || !fraction || !offset) return std::nullopt;
  return OffsetDateTime{{day->date, clock->time + *fraction}, *offset};
}

std::string format_date_time(LocalDateTime moment, std::string_view pattern) {
  const chrono::hh_mm_ss clock(moment.time);
  const auto month = static_cast<unsigned>(moment.date.month());
  const auto day = static_cast<unsigned>(moment.date.day());
  // A default Date has month 0, for which month - 1 would wrap far past the end of the table.
  const auto month_name = moment.date.month().ok() ? kMonths[month - 1] : "";
  const auto weekday_name = kWeekdays[chrono::weekday(chrono::sys_days(moment.date)).c_encoding()];

  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    // A "-" drops the zero padding of the letter after it: day 5 is "05" by %d and "5" by %-d. A
    // "-" that ends the pattern is no flag and is written out.
    const bool padded = pattern[++i] != '-' || i + 1 == pattern.size();
    if (!padded) ++i;
    auto number = [&](long value, int width = 2) {
      text += fmt::format("{:0{}}", value, padded ? width : 1);
    };
    switch (pattern[i]) {
      case 'Y': number(static_cast<int>(moment.date.year()), 4); break;
      case 'm': number(month); break;
      case 'd': number(day); break;
      case 'H': number(clock.hours().count()); break;
      case 'M': number(clock.minutes().count()); break;
      case 'S': number(clock.seconds().count()); break;
      case 'B': text += month_name; break;
      case 'b': text += month_name.substr(0, 3); break;
      case 'A': text += weekday_name; break;
      case 'a': text += weekday_name.substr(0, 3); break;
      default: text += pattern[i];
    }
  }
  return text;
}

std::string format_utc_offset(chrono::seconds offset) {
  // Works on the absolute value, since a negative count would put a minus into both parts. -19800
  // seconds give 330 minutes, written -05:30.
  const auto minutes = chrono::round<chrono::minutes>(chrono::abs(offset)).count();
  return fmt::format("{}{:02}:{:02}", offset.count() < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

}  // namespace base
