#pragma once

// The clock and the local time zone (the system's, or the one TZ names).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/calendar.h"
#include "base/never_destroyed.h"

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

/// Where `now` and the paced looks (Pacer) take their time, so that a test can set it. Clock itself
/// reads the system's clocks; the program installs no other.
class Clock {
 public:
  constexpr Clock() = default;
  virtual ~Clock() = default;
  virtual Instant now() const { return std::chrono::system_clock::now(); }
  virtual std::chrono::steady_clock::time_point steady_now() const { return std::chrono::steady_clock::now(); }
};

namespace detail {
/// Never destroyed, as the disk is not (disk.h).
extern constinit const base::NeverDestroyed<Clock> real_clock;
inline constinit std::atomic<const Clock*> installed_clock{&real_clock.value};
}  // namespace detail

/// The installed clock: the system's unless a test installed another.
inline const Clock& current_clock() { return *detail::installed_clock.load(std::memory_order_acquire); }

/// Installs a clock for the whole process while it lives; `clock` must outlive it.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock) : previous_(detail::installed_clock.exchange(&clock)) {}
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  ~ScopedClock() { detail::installed_clock.store(previous_); }

 private:
  const Clock* previous_;
};

}  // namespace platform
