#pragma once

// Helpers over UTF-8 text. "White space" is Unicode white space throughout.
// Functions that give a string_view give a view into their argument.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
inline bool is_blank(std::string_view text) { return trim_start(text).empty(); }

/// The same, removing any of the ASCII characters in `any_of` instead of white space.
std::string_view trim(std::string_view text, std::string_view any_of);
std::string_view trim_start(std::string_view text, std::string_view any_of);
std::string_view trim_end(std::string_view text, std::string_view any_of);

/// After an item of a list written on one line between brackets, takes what must follow it: a comma, the
/// spaces after it and the start of the next item, or the closing `close` (left in `text`). False where
/// neither follows, or a comma is followed by no item.
bool take_list_separator(std::string_view& text, char close);

std::optional<std::string_view> strip_prefix(std::string_view text, std::string_view prefix);
std::optional<std::string_view> strip_suffix(std::string_view text, std::string_view suffix);

using TextPair = std::pair<std::string_view, std::string_view>;
/// What stands before and after the first separator.
std::optional<TextPair> split_once(std::string_view text, std::string_view separator);
/// What stands before and after the last separator.
std::optional<TextPair> rsplit_once(std::string_view text, std::string_view separator);

/// The pieces between any of the ASCII characters in `any_of`, empty ones included.
std::vector<std::string_view> split(std::string_view text, std::string_view any_of);
/// The comma-separated items, trimmed, without the empty ones.
std::vector<std::string> split_comma_list(std::string_view text);
/// The lines without their LF or CRLF; a final line feed starts no further line.
std::vector<std::string_view> lines(std::string_view text);
/// The runs of characters between white space.
std::vector<std::string_view> words(std::string_view text);
/// As many as `words` gives, without making the list.
size_t count_words(std::string_view text);

template <class Texts>
std::string join(const Texts& texts, std::string_view separator) {
  std::string joined;
  bool first = true;
  for (const auto& text : texts) {
    if (!std::exchange(first, false)) joined += separator;
    joined += text;
  }
  return joined;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
std::string ascii_lower(std::string_view text);

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_letter(char c) { return is_ascii_lower(c) || is_ascii_upper(c); }
constexpr bool is_ascii_alphanumeric(char c) { return is_ascii_letter(c) || is_ascii_digit(c); }

/// The whole text as an integer (an optional "-" and digits); none when it does not fit.
template <class Integer>
std::optional<Integer> parse_integer(std::string_view text, int radix = 10) {
  Integer value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// The whole text as a decimal number with optional sign and exponent, or inf, infinity or nan.
std::optional<double> parse_double(std::string_view text);

}  // namespace base
