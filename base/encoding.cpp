/*
 * Converts bytes to hex and base64 and back, and resolves character references in HTML text. Both
 * base64 directions share convert_in_pieces, which does not look for errors, so base64_decode
 * checks length, padding and characters before calling it. The URL-safe form is the standard one
 * with characters replaced and the padding cut off.
 */
#include "base/encoding.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"

namespace base {
namespace {

std::optional<char32_t> referenced_char(std::string_view name) {
  constexpr std::pair<std::string_view, char32_t> named[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (auto [known, c] : named) {
    if (name == known) return c;
  }
  if (!name.starts_with('#')) return std::nullopt;
  bool hex = name.starts_with("#x") || name.starts_with("#X");
  auto code = parse_integer<unsigned>(name.substr(hex ? 2 : 1), hex ? 16 : 10);
  // Zero, surrogates and values past the end of Unicode are refused; "#x41" gives 0x41, the letter
  // A.
  if (!code || *code == 0 || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return std::nullopt;
  return *code;
}

bool is_base64_digit(char c) { return is_ascii_alphanumeric(c) || c == '+' || c == '/'; }

/// OpenSSL counts in ints, so long input goes through `convert` in pieces of whole groups.
std::string convert_in_pieces(std::string_view input, size_t most_output,
                              int (*convert)(unsigned char*, const unsigned char*, int)) {
  // A multiple of both 3 and 4, so only the last piece can end in a partial group: a full piece of
  // 49152 bytes encodes to 65536 digits without padding.
  constexpr size_t kPiece = 3 * 4 * 4096;
  // EVP_EncodeBlock writes a NUL after its digits, hence the one byte more. The next piece
  // overwrites it, and the resize drops the last one.
  std::string output(most_output + 1, '\0');
  size_t written = 0;
  for (size_t at = 0; at < input.size(); at += kPiece) {
    const auto piece = input.substr(at, kPiece);
    written += convert(reinterpret_cast<unsigned char*>(output.data() + written),
                       reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
  }
  output.resize(written);
  return output;
}

}  // namespace

std::string hex_encode(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  // Unsigned, because a negative char would give an index outside kDigits.
  for (const unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

Result<std::string> hex_decode(std::string_view text) {
  if (text.size() % 2 != 0) return fail("odd number of digits");
  std::string bytes;
  for (size_t at = 0; at < text.size(); at += 2) {
    const auto byte = parse_integer<unsigned char>(text.substr(at, 2), 16);
    if (!byte) return fail(fmt::format("invalid character in the pair at position {}", at));
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string base64_encode(std::string_view bytes) {
  return convert_in_pieces(bytes, (bytes.size() + 2) / 3 * 4, EVP_EncodeBlock);
}

std::string base64_url_encode(std::string_view bytes) {
  auto text = base64_encode(bytes);
  text.resize(trim_end(text, "=").size());
  std::ranges::replace(text, '+', '-');
  std::ranges::replace(text, '/', '_');
  return text;
}

Result<std::string> base64_decode(std::string_view text) {
  const auto digits = trim_end(text, "=");
  const size_t padding = text.size() - digits.size();
  if (text.size() % 4 != 0 || padding > 2) return fail("invalid base64 length or padding");
  if (!std::ranges::all_of(digits, is_base64_digit)) return fail("invalid character in base64");
  auto bytes = convert_in_pieces(text, text.size() / 4 * 3, EVP_DecodeBlock);
  // EVP_DecodeBlock writes three bytes for each group of four, with zeros for the padding: "TWE="
  // gives three bytes, of which "Ma" stays.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string decode_html_references(std::string_view text) {
  constexpr size_t longest_reference = 12;
  std::string decoded;
  while (true) {
    const size_t plain = std::min(text.find('&'), text.size());
    decoded += text.substr(0, plain);
    text.remove_prefix(plain);
    if (text.empty()) return decoded;
    size_t end = text.substr(0, longest_reference).find(';');
    auto c = end == text.npos ? std::nullopt : referenced_char(text.substr(1, end - 1));
    append_char(decoded, c.value_or('&'));
    // An unknown reference uses up only its "&", and reading goes on right after it, so "&&lt;"
    // becomes "&<". Decoded characters are not read again: "&amp;lt;" becomes "&lt;".
    text.remove_prefix(c ? end + 1 : 1);
  }
}

}  // namespace base
