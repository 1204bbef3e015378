#pragma once

#include <optional>
#include <string_view>

namespace inkharbour {

/// m:ss or h:mm:ss as seconds; a fraction follows a comma (SRT) or a full stop (WebVTT).
std::optional<double> parse_cue_time(std::string_view text);

}  // namespace inkharbour
