#include "base/percent_encoding.h"

#include <fmt/core.h>

#include "base/text.h"

namespace base {

std::string percent_encode(std::string_view text) {
  const std::string_view kept_marks = text == "." || text == ".." ? "" : "-._~";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    if (is_ascii_alphanumeric(c) || kept_marks.contains(c)) {
      encoded += c;
    } else {
      encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

}  // namespace base
