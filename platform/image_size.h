#pragma once

#include <cstdint>
#include <optional>

#include "platform/paths.h"

namespace platform {

/// In pixels; neither is 0.
struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const ImageSize&) const = default;
};

/// The size in the header of a PNG, GIF or JPEG file, whatever its name; the picture itself is not read.
std::optional<ImageSize> read_image_size(const Path& path);

}  // namespace platform
