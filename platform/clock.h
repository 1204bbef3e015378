#pragma once

// The clock and the local time zone (the system's, or the one TZ names).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/calendar.h"

namespace platform {

using Instant = std::chrono::system_clock::time_point;

Instant now();
int64_t unix_seconds();
base::LocalDateTime local_now();
base::Date today();
/// Today as "%Y-%m-%d", the form every stored date takes.
std::string today_text();

base::LocalDateTime to_local(Instant instant);
std::chrono::seconds utc_offset_at(Instant instant);
/// The zone's offset at a wall-clock time: the earlier one when the clocks repeat that time, none
/// when they skip it.
std::optional<std::chrono::seconds> utc_offset_at(base::LocalDateTime local);

/// Stops `now` at an instant, or lets it run again. For tests.
void freeze_clock(std::optional<Instant> instant);

}  // namespace platform
