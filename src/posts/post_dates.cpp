/*
 * Turns date texts into wall-clock days and times and writes them back. The readers try fixed
 * patterns on trimmed text and give none when nothing fits. The two argument readers convert a
 * written offset to local time; parse_post_date keeps the clock time and ignores the offset.
 */
#include "src/posts/post_dates.h"

#include "base/text.h"
#include "platform/clock.h"
#include "src/posts/frontmatter.h"

namespace inkharbour {
namespace {

constexpr std::string_view kDay = "%Y-%m-%d";
constexpr std::string_view kMinute = "%Y-%m-%dT%H:%M";
constexpr std::string_view kSecond = "%Y-%m-%dT%H:%M:%S";

std::optional<base::LocalDateTime> parse_any(std::string_view text,
                                             std::initializer_list<std::string_view> patterns) {
  text = base::trim(text);
  for (auto pattern : patterns) {
    if (auto moment = base::parse_date_time(text, pattern)) return moment;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PostMoment> parse_post_date(std::string_view text) {
  text = base::trim(text);
  // Tried first so that a bare day keeps no time: parse_local_date_time reads one too, but as
  // midnight.
  if (auto day = base::parse_date_time(text, kDay)) return PostMoment{day->date};
  std::optional<base::LocalDateTime> moment;
  // 2024-05-01T23:30+09:00 stays 23:30 on 1 May, whatever zone this computer is in.
  if (const auto written = base::parse_offset_date_time(text)) moment = written->clock;
  if (!moment) moment = parse_local_date_time(text);
  if (!moment) return std::nullopt;
  return PostMoment{moment->date, moment->time};
}

std::optional<PostMoment> post_publish_moment(const FrontMatterMap& front_matter) {
  const auto text_of = [&](std::string_view key) {
    return front_matter_text(front_matter, key).value_or("");
  };
  const auto moment = parse_post_date(text_of("date"));
  if (!moment || moment->time) return moment;
  if (auto clock = parse_any(text_of("time"), {"%H:%M", "%H:%M:%S"}))
    return PostMoment{moment->date, clock->time};
  // `publish_at` counts just when it names the same day: with a date of 2024-05-01, a publish_at
  // of 2024-05-02T09:00 leaves the bare day.
  const auto planned = parse_post_date(text_of("publish_at"));
  return planned && planned->date == moment->date ? planned : moment;
}

std::string format_post_moment(const PostMoment& moment) {
  return moment.time ? format_local_date_time({moment.date, *moment.time}) : base::format_date(moment.date);
}

std::string format_date_like(const PostMoment& moment, std::string_view old_value) {
  namespace chrono = std::chrono;
  // An old value with a T gets a time even when the new moment has none: midnight.
  if (!moment.time && !old_value.contains('T')) return base::format_date(moment.date);
  const base::LocalDateTime local{moment.date, moment.time.value_or(base::TimeOfDay::zero())};
  auto offset = platform::utc_offset_at(local);
  // A clock time that the change to summer time skips keeps the offset in force before the change, as
  // a clock that was not put forward would show it.
  if (!offset) {
    // The local time is taken here as if it were UTC, which is wrong by less than a day, so going
    // back a whole day lands before the change in any zone.
    const auto day_before = chrono::sys_days(local.date) + chrono::floor<chrono::seconds>(local.time) - chrono::days(1);
    offset = platform::utc_offset_at(platform::Instant(day_before));
  }
  return base::format_date_time(local, kSecond) + base::format_utc_offset(*offset);
}

std::optional<base::LocalDateTime> parse_local_date_time(std::string_view text) {
  return parse_any(text, {kMinute, "%Y-%m-%d %H:%M", kSecond, "%Y-%m-%d %H:%M:%S", kDay});
}

std::optional<base::LocalDateTime> parse_publish_time_argument(std::string_view text) {
  namespace chrono = std::chrono;
  const auto written = base::parse_offset_date_time(base::trim(text));
  if (!written) return parse_local_date_time(text);
  const auto [date, time] = written->clock;
  // In seconds first: the clock's own unit reaches only the years 1678 to 2261.
  const chrono::sys_seconds utc = chrono::sys_days(date) + chrono::floor<chrono::seconds>(time) - written->offset;
  // The day left free at each end makes room for the local offset and for the fraction of a second
  // added back below.
  const auto earliest = chrono::ceil<chrono::seconds>(platform::Instant::min()) + chrono::days(1);
  const auto latest = chrono::floor<chrono::seconds>(platform::Instant::max()) - chrono::days(1);
  if (utc < earliest || utc > latest) return std::nullopt;
  return platform::to_local(utc + (time - chrono::floor<chrono::seconds>(time)));
}

std::optional<PostMoment> parse_date_argument(std::string_view text) {
  if (!base::parse_offset_date_time(base::trim(text))) return parse_post_date(text);
  const auto local = parse_publish_time_argument(text);
  // An instant out of range gives none rather than falling back to parse_post_date, which would
  // drop the offset.
  if (!local) return std::nullopt;
  return PostMoment{local->date, local->time};
}

std::string format_local_date_time(base::LocalDateTime moment) {
  return base::format_date_time(moment, kMinute);
}

}  // namespace inkharbour
