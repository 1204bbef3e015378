/*
 * Cuts, searches and counts UTF-8 text, mostly by narrowing views instead of copying. Plain
 * trimming and the word functions read whole characters through base/unicode.h, while functions
 * given separators or a set of characters compare bytes. Splitting rests on split_at, which turns
 * a found position into the two sides; its callers' loops go on with the second side until nothing
 * more is found.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/unicode.h"

namespace base {

using std::string_view;

string_view trim(string_view text) { return trim_end(trim_start(text)); }

string_view trim_start(string_view text) {
  // Popping shortens `rest` first, and `text` follows only if that character was white space, so
  // the first other character stays.
  for (auto rest = text; !rest.empty() && is_white_space(pop_front_char(rest));) text = rest;
  return text;
}

string_view trim_end(string_view text) {
  for (auto rest = text; !rest.empty() && is_white_space(pop_back_char(rest));) text = rest;
  return text;
}

string_view trim(string_view text, string_view any_of) { return trim_end(trim_start(text, any_of), any_of); }

string_view trim_start(string_view text, string_view any_of) {
  return text.substr(std::min(text.find_first_not_of(any_of), text.size()));
}

string_view trim_end(string_view text, string_view any_of) {
  // If every character is in the set, the search gives npos, and npos + 1 wraps to 0: an empty
  // view.
  return text.substr(0, text.find_last_not_of(any_of) + 1);
}

std::optional<string_view> strip_prefix(string_view text, string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

std::optional<string_view> strip_suffix(string_view text, string_view suffix) {
  if (!text.ends_with(suffix)) return std::nullopt;
  return text.substr(0, text.size() - suffix.size());
}

static std::optional<TextPair> split_at(string_view text, size_t at, size_t separator_size) {
  if (at == string_view::npos) return std::nullopt;
  return TextPair{text.substr(0, at), text.substr(at + separator_size)};
}

std::optional<TextPair> split_once(string_view text, string_view separator) {
  return split_at(text, text.find(separator), separator.size());
}

std::optional<TextPair> rsplit_once(string_view text, string_view separator) {
  return split_at(text, text.rfind(separator), separator.size());
}

std::vector<string_view> split(string_view text, string_view any_of) {
  std::vector<string_view> pieces;
  while (auto cut = split_at(text, text.find_first_of(any_of), 1)) {
    pieces.push_back(cut->first);
    text = cut->second;
  }
  // The rest is a piece even when empty: "a," gives "a" and "", and an empty text gives one empty
  // piece.
  pieces.push_back(text);
  return pieces;
}

std::vector<std::string> split_comma_list(string_view text) {
  std::vector<std::string> items;
  for (auto piece : split(text, ",")) {
    if (auto item = trim(piece); !item.empty()) items.emplace_back(item);
  }
  return items;
}

std::vector<string_view> lines(string_view text) {
  std::vector<string_view> found;
  while (auto cut = split_once(text, "\n")) {
    found.push_back(strip_suffix(cut->first, "\r").value_or(cut->first));
    text = cut->second;
  }
  if (!text.empty()) found.push_back(text);
  return found;
}

std::vector<string_view> words(string_view text) {
  std::vector<string_view> found;
  while (!(text = trim_start(text)).empty()) {
    auto after = text;
    // `after` stays one character behind `rest`, so the white space that ends a word is not taken
    // into it.
    for (auto rest = text; !rest.empty() && !is_white_space(pop_front_char(rest));) after = rest;
    found.push_back(text.substr(0, text.size() - after.size()));
    text = after;
  }
  return found;
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

/// The high bit of each byte that is ASCII white space, of eight ASCII bytes.
uint64_t ascii_space_bits(uint64_t bytes) {
  const uint64_t not_blank = bytes ^ (0x20 * kEveryByte);
  // Adding 0x7F to the low seven bits sets the high bit unless they are all zero. The sum is at
  // most 0xFE, so no byte carries into the next.
  const uint64_t blank = ~(((not_blank & ~kHighBits) + ~kHighBits) | not_blank) & kHighBits;
  // Tab, line feed, vertical tab, form feed and carriage return are 9 to 13.
  const uint64_t from_tab = (bytes + (0x80 - 9) * kEveryByte) & kHighBits;
  // 13 + 114 is 127 and leaves the high bit clear; 14 + 114 is 128 and sets it.
  const uint64_t past_return = (bytes + (0x80 - 14) * kEveryByte) & kHighBits;
  return blank | (from_tab & ~past_return);
}

}  // namespace

size_t count_words(string_view text) {
  size_t count = 0;
  bool after_space = true;
  while (!text.empty()) {
    // Bodies are mostly ASCII: eight bytes at a time, a word counted where one follows white space.
    if (uint64_t bytes; text.size() >= sizeof bytes) {
      std::memcpy(&bytes, text.data(), sizeof bytes);
      if (!(bytes & kHighBits)) {
        const uint64_t space = ascii_space_bits(bytes);
        // Moves each flag to the character after it, which relies on the first character being in
        // the lowest byte (little-endian). The lowest byte takes its flag from the previous round.
        const uint64_t follows_space = (space << 8) | (after_space ? 0x80 : 0);
        // One bit a byte: the multiplication adds them up in the top byte.
        count += (((~space & follows_space & kHighBits) >> 7) * kEveryByte) >> 56;
        after_space = space >> 63;
        text.remove_prefix(sizeof bytes);
        continue;
      }
    }
    // Takes a single character where the next eight bytes are not all ASCII or fewer are left,
    // then tries eight again.
    const bool space = is_white_space(pop_front_char(text));
    count += !space && after_space;
    after_space = space;
  }
  return count;
}

std::string replace_all(string_view text, string_view from, string_view to) {
  std::string replaced;
  // An empty `from` would be found at the start forever without shortening the text.
  if (!from.empty()) {
    while (auto cut = split_once(text, from)) {
      replaced.append(cut->first).append(to);
      text = cut->second;
    }
  }
  replaced += text;
  return replaced;
}

std::string ascii_lower(string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (is_ascii_upper(c)) c += 'a' - 'A';
  }
  return lower;
}

std::optional<double> parse_double(string_view text) {
  // from_chars takes no leading "+", so one is dropped here; "+-1" keeps its plus and is refused.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads C's nan(...).
  if (error != std::errc{} || end != text.data() + text.size() || text.ends_with(')')) return std::nullopt;
  return value;
}

bool take_list_separator(std::string_view& text, char close) {
  text = trim_start(text, " ");
  // With `close` as ']', ", b]" leaves "b]" and gives true, while ", ]" and ",,b" give false.
  // `text` may have moved on even then.
  if (!text.starts_with(',')) return text.starts_with(close);
  text = trim_start(text.substr(1), " ");
  return !text.empty() && text.front() != close && text.front() != ',';
}

}  // namespace base
