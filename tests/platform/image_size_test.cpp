/*
 * Writes small handmade headers to one sandbox file and reads their size back, first whole and
 * then cut at each shorter length, so that a size comes from a complete header and never from a
 * part. Other content, a folder and a missing path give nullopt.
 */
#include "platform/image_size.h"

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace platform {
namespace {

using namespace std::string_literals;

std::optional<ImageSize> size_of(const std::string& bytes) {
  test::write(test::sandbox() / "picture", bytes);
  return read_image_size(test::sandbox() / "picture");
}

// 1080 is 0x0438 and 1350 is 0x0546. PNG and JPEG store the high byte first, GIF the low one, and
// JPEG puts the height before the width. The s suffix keeps the NUL bytes.
const std::string kPng = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x04\x38\0\0\x05\x46"s;
const std::string kGif = "GIF89a\x38\x04\x46\x05"s;
// Camera data with a thumbnail's frame, a Huffman table, a fill byte, and then a progressive frame.
const std::string kJpeg =
    "\xFF\xD8"
    "\xFF\xE1\0\x0B\xFF\xC0\0\x11\x08\0\x10\0\x10"
    "\xFF\xC4\0\x07\x01\x02\x03\x04\x05"
    "\xFF\xFF\xC2\0\x11\x08\x05\x46\x04\x38"s;

TEST(ImageSize, ComesFromAWholeHeaderOnly) {
  for (const auto& header : {kPng, kGif, kJpeg}) {
    EXPECT_EQ(size_of(header), (ImageSize{1080, 1350}));
    for (size_t length = 0; length < header.size(); ++length)
      EXPECT_EQ(size_of(header.substr(0, length)), std::nullopt) << length;
  }
}

TEST(ImageSize, OtherFilesHaveNone) {
  for (const auto& bytes : {"RIFF....WEBPVP8 ........"s, "GIF87a\0\0\x10\0"s, "\xFF\xD8\xFF\xE0\0\0"s})
    EXPECT_EQ(size_of(bytes), std::nullopt);
  EXPECT_EQ(read_image_size(test::sandbox()), std::nullopt);
  EXPECT_EQ(read_image_size(test::sandbox() / "gone.png"), std::nullopt);
}

}  // namespace
}  // namespace platform
