#include "base/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace base {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

/// Negative for an invalid sequence.
UChar32 decode_front(std::string_view& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = text.size() < U8_MAX_LENGTH ? text.size() : U8_MAX_LENGTH;
  int32_t used = 0;
  UChar32 c;
  U8_NEXT(bytes, used, length, c);
  text.remove_prefix(used);
  return c;
}

/// Every post passes through validation, and most of a post is ASCII: skip it a word at a time.
void skip_ascii_words(std::string_view& text) {
  for (uint64_t word; text.size() >= sizeof word; text.remove_prefix(sizeof word)) {
    std::memcpy(&word, text.data(), sizeof word);
    if (word & 0x8080808080808080) return;
  }
}

using CaseMapping = void(const char*, uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*, UErrorCode&);

std::string map_case(std::string_view text, CaseMapping* map) {
  std::string mapped;
  icu::StringByteSink sink(&mapped, text.size());
  UErrorCode status = U_ZERO_ERROR;
  map("", 0, icu::StringPiece(text.data(), text.size()), sink, nullptr, status);
  return U_SUCCESS(status) ? mapped : std::string(text);
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (skip_ascii_words(bytes); !bytes.empty(); skip_ascii_words(bytes)) {
    if (decode_front(bytes) < 0) return false;
  }
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string text;
  while (!bytes.empty()) append_char(text, pop_front_char(bytes));
  return text;
}

char32_t pop_front_char(std::string_view& text) {
  const UChar32 c = decode_front(text);
  return c < 0 ? kReplacement : c;
}

char32_t pop_back_char(std::string_view& text) {
  const int32_t length = text.size() < U8_MAX_LENGTH ? text.size() : U8_MAX_LENGTH;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data()) + text.size() - length;
  int32_t start = length;
  UChar32 c;
  U8_PREV_OR_FFFD(bytes, 0, start, c);
  text.remove_suffix(length - start);
  return c;
}

std::u32string to_chars(std::string_view text) {
  std::u32string chars;
  while (!text.empty()) chars += pop_front_char(text);
  return chars;
}

void append_char(std::string& text, char32_t c) {
  if (c > 0x10FFFF || U_IS_SURROGATE(c)) c = kReplacement;
  char bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, c);
  text.append(bytes, length);
}

size_t char_count(std::string_view text) {
  size_t count = 0;
  for (; !text.empty(); ++count) decode_front(text);
  return count;
}

std::string_view first_chars(std::string_view text, size_t count) {
  auto rest = text;
  for (; count > 0 && !rest.empty(); --count) decode_front(rest);
  return text.substr(0, text.size() - rest.size());
}

std::string_view last_chars(std::string_view text, size_t count) {
  auto rest = text;
  for (; count > 0 && !rest.empty(); --count) pop_back_char(rest);
  return text.substr(rest.size());
}

std::string to_lower(std::string_view text) { return map_case(text, icu::CaseMap::utf8ToLower); }

std::string to_upper(std::string_view text) { return map_case(text, icu::CaseMap::utf8ToUpper); }

bool is_white_space(char32_t c) {
  return c < 0x80 ? c == ' ' || (c >= '\t' && c <= '\r') : u_isUWhiteSpace(c);
}
bool is_control(char32_t c) { return u_charType(c) == U_CONTROL_CHAR; }
bool is_alphabetic(char32_t c) { return u_isUAlphabetic(c); }
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0; }

}  // namespace base
