/*
 * Works byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "base/percent_encoding.h"

#include <fmt/core.h>

#include "base/text.h"

namespace base {

std::string percent_encode(std::string_view text) {
  // For "." and ".." no mark is kept: ".." gives "%2E%2E", while "a.b" stays as it is.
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

std::string percent_decode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const bool is_escape = text.size() >= 3 && text.front() == '%';
    // Zero stands for no escape, so "%zz" and "%00" give up only their "%" and reading goes on
    // behind it.
    const auto byte = is_escape ? parse_integer<unsigned char>(text.substr(1, 2), 16).value_or(0) : 0;
    decoded += byte ? static_cast<char>(byte) : text.front();
    text.remove_prefix(byte ? 3 : 1);
  }
  return decoded;
}

}  // namespace base
