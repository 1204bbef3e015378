#pragma once

// UTF-8 and character classes. A "character" is a Unicode code point; a byte that is not valid
// UTF-8 reads as U+FFFD.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

bool is_valid_utf8(std::string_view bytes);
/// The character whose well-formed sequence of two to four bytes (RFC 3629) begins at `at`, with `at`
/// moved past it; nothing, and `at` where it was, for a byte of ASCII or an invalid sequence.
std::optional<char32_t> decode_sequence_at(std::string_view bytes, size_t& at);
/// The Unicode scalar value that `digits`, two to eight hex digits as an escape writes them, name;
/// nothing for anything else, a surrogate or a value past U+10FFFF.
std::optional<char32_t> hex_scalar_value(std::string_view digits);
/// What a backslash and `name` stand for in a quoted string: `text`, or, where `digits` is above 0, the
/// scalar value that many hex digits after the name give.
struct Escape {
  char name;
  std::string_view text;
  size_t digits = 0;
};
/// Appends to `value` what the escape at `at`, just after its backslash, stands for by `escapes`, and
/// moves `at` past it; false, and `at` anywhere, for an escape they do not name or a bad scalar value.
bool append_escape(std::string& value, std::string_view text, size_t& at, std::span<const Escape> escapes);
/// The bytes with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

/// Removes the first (or last) character from a non-empty `text` and gives it.
char32_t pop_front_char(std::string_view& text);
char32_t pop_back_char(std::string_view& text);

std::u32string to_chars(std::string_view text);
void append_char(std::string& text, char32_t c);

size_t char_count(std::string_view text);
std::string_view first_chars(std::string_view text, size_t count);
std::string_view last_chars(std::string_view text, size_t count);

/// What stands before the first character for which `stop` holds; the whole text when there is none.
template <class Predicate>
std::string_view take_until(std::string_view text, Predicate stop) {
  for (auto rest = text; !rest.empty();) {
    const size_t length = text.size() - rest.size();
    if (stop(pop_front_char(rest))) return text.substr(0, length);
  }
  return text;
}

/// Full Unicode case mapping, independent of the user's locale.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

bool is_white_space(char32_t c);
bool is_control(char32_t c);
bool is_alphabetic(char32_t c);
/// Alphabetic, or a number of any script.
bool is_alphanumeric(char32_t c);

}  // namespace base
