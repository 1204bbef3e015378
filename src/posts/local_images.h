#pragma once

// The page cannot load files, so a preview carries a post's pictures in data addresses. Nothing here
// fails: a picture that cannot be embedded keeps the address it has.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "src/posts/posts.h"
#include "src/site/post_addresses.h"

namespace inkharbour {

inline constexpr uint64_t kMostEmbeddedBytes = 8 << 20;

/// By the extension, in any case; none for a file that is not a picture a page can show.
std::optional<std::string_view> picture_mime_type(const Path& path);

/// Where the addresses in a post lead: a relative one from its folder, one with a "/" into its site, and
/// neither out of the site.
struct ImageOrigin {
  Path post;
  Path site;
  ImagesLocation images;
  std::optional<platform::Enclosure> within;  ///< What counts as inside the site; none: its folder alone.

  bool operator==(const ImageOrigin&) const = default;
};
ImageOrigin image_origin(const Path& post, const Path& site, const ProjectConfig& config);

/// The data address of the local picture that `address` names.
std::optional<std::string> inline_preview_images(std::string_view address, const ImageOrigin& origin);
/// The HTML with every local picture of an `<img src="…"` embedded.
std::string embed_local_images(std::string_view html, const ImageOrigin& origin);
/// Sizes and times of the files that embed_local_images would read, to tell when it must run again.
std::vector<platform::FileInfo> local_image_stamps(std::string_view html, const ImageOrigin& origin);

/// One entry of a network post's media list.
struct MediaPreview {
  enum class Kind { missing, file, image };

  Kind kind = Kind::missing;
  std::string name;     ///< The entry as written.
  Path path;            ///< Empty when missing.
  std::string picture;  ///< An image's data address.

  bool operator==(const MediaPreview&) const = default;
};

/// In the list's order. A video, or a picture that cannot be embedded, is a `file`; an entry that leads
/// out of the post's folder, or through a link out of the site, is `missing`.
std::vector<MediaPreview> network_media_previews(const NetworkPost& post, const platform::Enclosure& within);

}  // namespace inkharbour
