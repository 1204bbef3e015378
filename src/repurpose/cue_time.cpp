/*
 * Turns a subtitle time into seconds, rejecting malformed, negative and non-finite values.
 */
#include "src/repurpose/cue_time.h"

#include <cmath>

#include "base/text.h"

namespace inkharbour {

std::optional<double> parse_cue_time(std::string_view text) {
  const auto with_full_stops = base::replace_all(text, ",", ".");
  const auto parts = base::split(with_full_stops, ":");
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;

  double seconds = 0;
  for (const auto part : parts) {
    const auto value = base::parse_double(part);
    if (!value || *value < 0) return std::nullopt;
    // Each part shifts the earlier ones up by sixty: "1:02:03,5" goes 1, 62, 3723.5.
    seconds = seconds * 60 + *value;
  }
  if (!std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

}  // namespace inkharbour
