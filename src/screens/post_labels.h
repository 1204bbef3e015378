#pragma once

// How a network post is summed up in lists, in the preview and on the calendar.

#include <optional>
#include <string>
#include <vector>

#include "src/posts/posts.h"

namespace inkharbour {

/// 2025-03-04 or 2025-03-04 09:05; a date that cannot be read stays as written.
std::string post_date_label(const NetworkPost& post);

/// "🎞 video" for a lone video, else "🖼" and the number of entries; none without media.
std::optional<std::string> media_count_label(const std::vector<std::string>& media);

}  // namespace inkharbour
