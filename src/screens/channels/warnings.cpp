/*
 * Builds the advice shown about a post from its network, its text and the sizes of its images.
 * network_post_warnings collects the messages in a fixed order and asks media_size_warning for a
 * single one on picture sizes. That one calls media_size_advice for each image entry, which reads
 * the size and leaves the limits of each network to size_remark. No state is kept between calls.
 */
#include "src/screens/channels/warnings.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/image_size.h"
#include "src/api/post_text.h"
#include "src/site/network_rules.h"
#include "src/posts/post_media.h"

namespace inkharbour {
namespace {

constexpr uint32_t kSharpPixels = 1080;
constexpr size_t kSafeCarouselLength = 10;

/// What follows the picture's name and size; empty when the size suits.
std::string_view size_remark(Network network, platform::ImageSize size) {
  // The cast keeps the fraction: 1080×1350 gives 0.8, where dividing whole numbers would give 0.
  const double ratio = static_cast<double>(size.width) / size.height;
  // The longer side decides here and the width alone below: 800×1200 is narrow but not small.
  const bool small = std::max(size.width, size.height) < kSharpPixels;
  const bool narrow = size.width < kSharpPixels;
  switch (network) {
    case Network::linkedin:
      if (small)
        return ", small for LinkedIn: 1080×1080, 1080×1350 or 1200×627 look sharp. Other sizes usually work.";
      break;
    case Network::x:
      if (small) return ", small for X: 1600×900 or 1080×1080 look sharp. Other sizes usually work.";
      break;
    case Network::instagram:
      // The limits lie just outside 4:5 (0.8) and 1.91:1, so that sizes rounded to whole pixels
      // pass. The shape is checked before the width, so a picture with both problems gets only the
      // remark on cropping.
      if (ratio < 0.79 || ratio > 1.92) {
        return ": Instagram crops photos to between 4:5 and 1.91:1, as the preview shows. "
               "Recommended 1080×1350 (4:5).";
      }
      if (narrow)
        return ": Instagram shows photos 1080 pixels wide, so it may look soft. Recommended 1080×1350 (4:5).";
      break;
    case Network::tiktok:
      // 1080×1920 gives 0.5625 and passes; 1080×1350 gives 0.8 and is remarked on.
      if (ratio > 0.6) {
        return ": TikTok fills the screen at 9:16, so it shows cropped or with bars. "
               "Recommended 1080×1920, vertical.";
      }
      if (narrow) return ": TikTok shows it 1080 pixels wide, so it may look soft. Recommended 1080×1920.";
      break;
  }
  return {};
}

/// One message however many images need advice.
std::optional<std::string> media_size_warning(const NetworkPost& post) {
  std::vector<std::string> advice;
  for (const auto& entry : post.media) {
    if (media_kind_of_path(entry) != MediaKind::image) continue;
    if (auto text = media_size_advice(post.path, post.network, entry)) advice.push_back(*std::move(text));
  }
  if (advice.empty()) return std::nullopt;
  if (advice.size() == 1) return advice.front();
  // The first image's advice stands for the others: with three in need of it, the text ends in "(2
  // more like it.)".
  return fmt::format("{} ({} more like it.)", advice.front(), advice.size() - 1);
}

}  // namespace

std::optional<std::string> media_size_advice(const Path& post, Network network, std::string_view entry) {
  const auto file = post_media_path(post, entry);
  const auto size = file ? platform::read_image_size(*file) : std::nullopt;
  // Without a file or a readable size the remark stays empty, so `size` is only dereferenced below
  // when it holds a value.
  const std::string_view remark = size ? size_remark(network, *size) : "";
  if (remark.empty()) return std::nullopt;
  return fmt::format("{} is {}×{}{}", entry, size->width, size->height, remark);
}

std::vector<std::string> network_post_warnings(const NetworkPost& post) {
  const std::string_view name = kNetworkLabels[post.network];
  const bool has_link = std::ranges::any_of(split_text_links(post.body), &LinkPiece::is_link);

  std::vector<std::string> warnings;
  if (is_caption_network(post.network) && post.media.empty()) {
    warnings.push_back(
        fmt::format("{} needs a photo or a video: add one with Add media…, the text is its caption.", name));
  }
  if (is_caption_network(post.network) && has_link) {
    warnings.push_back(
        fmt::format("Links in a {} caption can't be clicked: put it in your bio and say so here.", name));
  }
  if (post.network == Network::linkedin && has_link && !post.media.empty()) {
    warnings.push_back(
        "LinkedIn won't show a link preview card on posts with images or video. The link stays clickable.");
  }
  if (exceeds_hashtag_limit(post.network, post.body)) {
    warnings.push_back(
        fmt::format("{} takes at most {} hashtags in a post or reel; this has {}. "
                    "The rest may be ignored, or the post refused.",
                    name, kInstagramHashtagLimit, count_hashtags(post.body)));
  }
  if (auto sizes = media_size_warning(post)) warnings.push_back(*std::move(sizes));
  // Videos count here too, unlike in the size advice. Ten entries pass, eleven bring the warning.
  if (post.network == Network::instagram && post.media.size() > kSafeCarouselLength) {
    warnings.push_back(
        "Instagram's app takes 20 photos and videos in a carousel, "
        "but some accounts and posting tools still stop at 10.");
  }
  return warnings;
}

}  // namespace inkharbour
