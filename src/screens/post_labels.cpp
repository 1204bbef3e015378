/*
 * Turns a network post's moment and its media list into short texts for the screen.
 */
#include "src/screens/post_labels.h"

#include <fmt/core.h>

#include "src/posts/post_media.h"

namespace inkharbour {

std::string post_date_label(const NetworkPost& post) {
  if (!post.moment) return post.date;
  const auto& [date, time] = *post.moment;
  return time ? base::format_date_time({date, *time}, "%Y-%m-%d %H:%M") : base::format_date(date);
}

std::optional<std::string> media_count_label(const std::vector<std::string>& media) {
  if (media.empty()) return std::nullopt;
  // The kind matters only for a single entry: one picture gives "🖼 1" and two videos give "🖼 2".
  if (media.size() == 1 && media_kind_of_path(media.front()) == MediaKind::video) return "🎞 video";
  return fmt::format("🖼 {}", media.size());
}

}  // namespace inkharbour
