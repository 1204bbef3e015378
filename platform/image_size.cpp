#include "platform/image_size.h"

#include <fstream>
#include <string>

#include "platform/files.h"

namespace platform {
namespace {

// Reading past the end leaves the stream failed, which read_image_size checks once.

uint32_t big_endian(std::istream& file, int bytes) {
  uint32_t number = 0;
  while (bytes--) number = number << 8 | (file.get() & 0xFF);
  return number;
}

uint32_t little_endian_16(std::istream& file) {
  const uint32_t low = big_endian(file, 1);
  return low | big_endian(file, 1) << 8;
}

bool begins_with(std::istream& file, std::string_view signature) {
  std::string start(signature.size(), '\0');
  file.clear();
  return file.seekg(0).read(start.data(), start.size()) && start == signature;
}

/// C4, C8 and CC lie among the frame markers but are none.
bool starts_frame(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// Skips from segment to segment, as the camera's data can hold a thumbnail with a size of its own.
ImageSize jpeg_size(std::istream& file) {
  while (file.get() == 0xFF) {
    while (file.peek() == 0xFF) file.ignore();
    const int marker = file.get();
    const uint32_t length = big_endian(file, 2);
    if (length < 2) break;
    if (starts_frame(marker)) {
      const uint32_t height = big_endian(file.ignore(), 2);
      return {big_endian(file, 2), height};
    }
    file.seekg(length - 2, std::ios::cur);
  }
  return {};
}

ImageSize size_in_header(std::istream& file) {
  using namespace std::string_view_literals;
  if (begins_with(file, "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv)) return {big_endian(file, 4), big_endian(file, 4)};
  if (begins_with(file, "GIF87a") || begins_with(file, "GIF89a"))
    return {little_endian_16(file), little_endian_16(file)};
  if (begins_with(file, "\xFF\xD8")) return jpeg_size(file);
  return {};
}

}  // namespace

std::optional<ImageSize> read_image_size(const Path& path) {
  if (!is_file(path)) return std::nullopt;  // A named pipe would never open.
  std::ifstream file(path, std::ios::binary);
  const ImageSize size = size_in_header(file);
  if (!file || size.width == 0 || size.height == 0) return std::nullopt;
  return size;
}

}  // namespace platform
