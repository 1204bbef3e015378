#pragma once

// The dates of posts and of the plan. All are wall-clock times: an offset in a post's date is dropped
// and the clock time kept as written.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"

namespace inkharbour {

/// A post's day and, where known, its time. A bare day sorts before every time of that day.
struct PostMoment {
  base::Date date{};
  std::optional<base::TimeOfDay> time;

  auto operator<=>(const PostMoment&) const = default;
};

std::optional<PostMoment> parse_post_date(std::string_view text);
/// From a FrontMatterMap's `date`, with the time of day from `time` or `publish_at` when it has none.
std::optional<PostMoment> post_publish_moment(
    const std::map<std::string, nlohmann::json, std::less<>>& front_matter);

/// 2024-05-01 or 2024-05-01T09:30.
std::string format_post_moment(const PostMoment& moment);
/// For a `date` key, in the style of the value it replaces: a bare day, or with time and local offset.
std::string format_date_like(const PostMoment& moment, std::string_view old_value);

/// A publish time; a bare day means midnight.
std::optional<base::LocalDateTime> parse_local_date_time(std::string_view text);

// A tool's argument with an offset (Z, +02:00) names an instant: it is taken in local time. Without
// one, these read as the two above.

std::optional<PostMoment> parse_date_argument(std::string_view text);
std::optional<base::LocalDateTime> parse_publish_time_argument(std::string_view text);
/// 2024-05-01T09:30.
std::string format_local_date_time(base::LocalDateTime moment);

}  // namespace inkharbour
