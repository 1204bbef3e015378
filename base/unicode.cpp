/*
 * Decodes, checks, cuts and builds UTF-8 and hands case mapping and most character classes to ICU.
 * Two decoders serve different needs: decode_front and pop_back_char step over invalid bytes, so
 * the counting and cutting functions take any input, while sequence_length refuses them and
 * underlies is_valid_utf8 and decode_sequence_at. Text is built through append_char, which never
 * writes an invalid scalar value.
 */
#include "base/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace base {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

/// Negative for an invalid sequence.
UChar32 decode_front(std::string_view& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // No sequence is longer than U8_MAX_LENGTH, so the cap loses nothing, and a huge size is never
  // narrowed to int32_t.
  const int32_t length = text.size() < U8_MAX_LENGTH ? text.size() : U8_MAX_LENGTH;
  int32_t used = 0;
  UChar32 c;
  // Reads the first byte unchecked, so `text` must not be empty. It moves on even over an invalid
  // sequence, which is what ends the loops that run until the text is empty.
  U8_NEXT(bytes, used, length, c);
  text.remove_prefix(used);
  return c;
}

/// The length of the well-formed sequence of two to four bytes (RFC 3629) at `at`, or 0: the sequences
/// that U8_NEXT takes, without a call for each character.
size_t sequence_length(const uint8_t* at, const uint8_t* end) {
  const auto left = static_cast<size_t>(end - at);
  const auto follows = [&](size_t index, uint8_t low = 0x80, uint8_t high = 0xBF) {
    // The bound is tested before the byte is read, so a sequence cut off by the end counts as
    // invalid.
    return index < left && at[index] >= low && at[index] <= high;
  };
  const uint8_t lead = at[0];
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // No overlong forms, and no surrogates.
    const bool second = lead == 0xE0 ? follows(1, 0xA0) : lead == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // Nothing overlong, nor past U+10FFFF.
    const bool second = lead == 0xF0 ? follows(1, 0x90) : lead == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

using CaseMapping = void(const char*, uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*, UErrorCode&);

std::string map_case(std::string_view text, CaseMapping* map) {
  std::string mapped;
  icu::StringByteSink sink(&mapped, text.size());
  UErrorCode status = U_ZERO_ERROR;
  map("", 0, icu::StringPiece(text.data(), text.size()), sink, nullptr, status);
  // When ICU reports an error, whatever reached the sink is dropped and the text comes back
  // unmapped; the caller is not told.
  return U_SUCCESS(status) ? mapped : std::string(text);
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  // Every post passes through here, and most of a post is ASCII: it is skipped a word at a time.
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* const end = at + bytes.size();
  while (at != end) {
    if (end - at >= 8) {
      uint64_t word;
      std::memcpy(&word, at, sizeof word);
      // Keeps the top bit of each byte, which ASCII never sets. With the first non-ASCII byte at
      // index 2, little-endian order gives 23 trailing zeros, and 23 / 8 moves on by 2.
      const uint64_t high = word & 0x8080808080808080;
      if (high == 0) {
        at += sizeof word;
        continue;
      }
      // On to the word's first byte that is not ASCII.
      at += (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8;
    } else if (*at < 0x80) {
      ++at;
      continue;
    }
    // Both ways here leave `at` on a non-ASCII byte, so 0 can only mean an invalid sequence.
    const size_t length = sequence_length(at, end);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::optional<char32_t> decode_sequence_at(std::string_view bytes, size_t& at) {
  const auto* start = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
  // The lead byte is read without a bounds check, so `at` must be below the size of `bytes`.
  const size_t length = sequence_length(start, reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
  if (length == 0) return std::nullopt;
  // The mask strips the length marker from the lead byte. For C3 A9 it is 0x1F, leaving 3; then 3
  // << 6 | 0x29 gives U+00E9.
  char32_t c = start[0] & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) c = c << 6 | (start[k] & 0x3F);
  at += length;
  return c;
}

std::optional<char32_t> hex_scalar_value(std::string_view digits) {
  if (digits.size() < 2 || digits.size() > 8) return std::nullopt;
  uint32_t code = 0;
  for (const char digit : digits) {
    const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                      : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                      : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                     : -1;
    if (value < 0) return std::nullopt;
    // Eight digits of four bits just fill `code`, so the size limit above keeps the shift from
    // losing any.
    code = code << 4 | static_cast<uint32_t>(value);
  }
  if (U_IS_SURROGATE(code) || code > 0x10FFFF) return std::nullopt;
  return code;
}

bool append_escape(std::string& value, std::string_view text, size_t& at, std::span<const Escape> escapes) {
  if (at >= text.size()) return false;
  const auto escape = std::ranges::find(escapes, text[at], &Escape::name);
  if (escape == escapes.end()) return false;
  ++at;
  if (escape->digits == 0) {
    value += escape->text;
    return true;
  }
  // The length is tested first because substr would shorten silently: with four digits wanted and
  // only "41" left, hex_scalar_value would accept the two and give "A".
  const auto code = at + escape->digits <= text.size() ? hex_scalar_value(text.substr(at, escape->digits)) : std::nullopt;
  if (!code) return false;
  append_char(value, *code);
  at += escape->digits;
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
  // Steps `start` back over one character and gives U+FFFD itself for an invalid one. For "aé",
  // `start` goes from 3 to 1, so two bytes are removed.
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
  // U8_APPEND_UNSAFE checks nothing, so values that UTF-8 cannot hold must be replaced before it.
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
  // `rest` is a tail of `text`, so the difference in size is the bytes passed over: for "éa" and a
  // count of 1, 3 - 1 = 2. The view points into the caller's bytes.
  return text.substr(0, text.size() - rest.size());
}

std::string_view last_chars(std::string_view text, size_t count) {
  auto rest = text;
  for (; count > 0 && !rest.empty(); --count) pop_back_char(rest);
  // `rest` now holds what comes before the wanted characters; it is empty when `count` reaches the
  // text's length, which gives the whole text.
  return text.substr(rest.size());
}

std::string to_lower(std::string_view text) { return map_case(text, icu::CaseMap::utf8ToLower); }

std::string to_upper(std::string_view text) { return map_case(text, icu::CaseMap::utf8ToUpper); }

bool is_white_space(char32_t c) {
  return c < 0x80 ? c == ' ' || (c >= '\t' && c <= '\r') : u_isUWhiteSpace(c);
}
// Only the general category Cc counts, so format characters such as U+200B do not.
bool is_control(char32_t c) { return u_charType(c) == U_CONTROL_CHAR; }
bool is_alphabetic(char32_t c) { return u_isUAlphabetic(c); }
// The mask takes in all number categories, so "½" passes as well as decimal digits.
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0; }

}  // namespace base
