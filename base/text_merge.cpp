#include "base/text_merge.h"

#include <algorithm>
#include <vector>

namespace base {
namespace {

using Units = std::vector<std::string_view>;

/// Beyond this many insertions and deletions, the texts are taken to have nothing in common between
/// their common start and end: comparing further costs too much, and such a merge would be a guess.
constexpr int kMostEdits = 2000;

Units split(std::string_view text, MergeUnit unit) {
  Units units;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool ends = unit == MergeUnit::lines
                          ? text[i] == '\n'
                          : i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
    if (!ends) continue;
    units.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) units.push_back(text.substr(start));
  return units;
}

/// Units [begin, end) of the base became units [side_begin, side_end) of a side.
struct Hunk {
  size_t begin = 0, end = 0;
  size_t side_begin = 0, side_end = 0;
};

/// The pairs of equal units in a shortest edit script of `a` into `b` (Myers), from the end backwards.
std::optional<std::vector<std::pair<size_t, size_t>>> matches(const Units& a, size_t a0, size_t n,
                                                              const Units& b, size_t b0, size_t m) {
  const int max = static_cast<int>(n + m);
  const auto same = [&](int x, int y) { return a[a0 + x] == b[b0 + y]; };
  std::vector<std::vector<int>> trace;  // trace[d][k + d]: the furthest x on diagonal k after d edits.
  std::vector<int> furthest(2 * static_cast<size_t>(max) + 3, 0);
  const auto at = [&](int k) -> int& { return furthest[k + max + 1]; };
  int found = -1;
  for (int d = 0; d <= std::min(max, kMostEdits) && found < 0; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      int y = x - k;
      while (x < static_cast<int>(n) && y < static_cast<int>(m) && same(x, y)) ++x, ++y;
      at(k) = x;
      if (x >= static_cast<int>(n) && y >= static_cast<int>(m)) found = d;
    }
    trace.emplace_back(furthest.begin() + (max + 1 - d), furthest.begin() + (max + 2 + d));
  }
  if (found < 0) return std::nullopt;

  std::vector<std::pair<size_t, size_t>> pairs;
  int x = static_cast<int>(n), y = static_cast<int>(m);
  for (int d = found; d > 0; --d) {
    const std::vector<int>& before = trace[d - 1];
    const auto was = [&](int k) { return before[k + d - 1]; };
    const int k = x - y;
    const int from = (k == -d || (k != d && was(k - 1) < was(k + 1))) ? k + 1 : k - 1;
    const int from_x = was(from), from_y = from_x - from;
    while (x > from_x && y > from_y) pairs.emplace_back(a0 + --x, b0 + --y);
    x = from_x;
    y = from_y;
  }
  while (x > 0 && y > 0) pairs.emplace_back(a0 + --x, b0 + --y);
  return pairs;
}

std::optional<std::vector<Hunk>> differences(const Units& a, const Units& b) {
  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  auto pairs = matches(a, prefix, a.size() - prefix - suffix, b, prefix, b.size() - prefix - suffix);
  if (!pairs) return std::nullopt;
  std::ranges::reverse(*pairs);
  pairs->emplace_back(a.size() - suffix, b.size() - suffix);  // Stands for the common end.

  std::vector<Hunk> hunks;
  size_t i = prefix, j = prefix;
  for (const auto& [match_a, match_b] : *pairs) {
    if (match_a > i || match_b > j) hunks.push_back({i, match_a, j, match_b});
    i = match_a + 1;
    j = match_b + 1;
  }
  return hunks;
}

void append(std::string& out, const Units& units, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) out += units[i];
}

/// Base units [begin, end) with a side's hunks in them applied.
std::string side_text(const Units& base, const Units& side, const std::vector<Hunk>& hunks, size_t begin,
                      size_t end) {
  std::string out;
  size_t at = begin;
  for (const Hunk& hunk : hunks) {
    append(out, base, at, hunk.begin);
    append(out, side, hunk.side_begin, hunk.side_end);
    at = hunk.end;
  }
  append(out, base, at, end);
  return out;
}

}  // namespace

std::optional<std::string> merge_texts(std::string_view base, std::string_view ours, std::string_view theirs,
                                       MergeUnit unit) {
  if (ours == theirs || theirs == base) return std::string(ours);
  if (ours == base) return std::string(theirs);

  const Units original = split(base, unit), mine = split(ours, unit), other = split(theirs, unit);
  const auto our_hunks = differences(original, mine);
  const auto their_hunks = differences(original, other);
  if (!our_hunks || !their_hunks) return std::nullopt;

  std::string merged;
  size_t at = 0;
  size_t next_ours = 0, next_theirs = 0;
  while (next_ours < our_hunks->size() || next_theirs < their_hunks->size()) {
    // A group of hunks that touch each other. Lines put in before a line that the other side changed
    // go first, and on their own.
    const auto first_of = [](const Hunk& a, const Hunk& b) {
      return std::pair(a.begin, a.begin != a.end) <= std::pair(b.begin, b.begin != b.end);
    };
    const bool ours_first = next_theirs == their_hunks->size() ||
                            (next_ours < our_hunks->size() &&
                             first_of((*our_hunks)[next_ours], (*their_hunks)[next_theirs]));
    const Hunk& first = ours_first ? (*our_hunks)[next_ours] : (*their_hunks)[next_theirs];
    const size_t begin = first.begin;
    size_t end = first.end;
    std::vector<Hunk> our_group, their_group;
    const auto touches = [&](const Hunk& hunk) {
      // Keys typed right beside a change made elsewhere may belong to what it replaced.
      if (unit == MergeUnit::characters) return hunk.begin <= end;
      if (hunk.begin != hunk.end) return hunk.begin < end;
      return begin == end ? hunk.begin == begin : begin < hunk.begin && hunk.begin < end;
    };
    const auto take = [&](const std::vector<Hunk>& hunks, size_t& next, std::vector<Hunk>& group) {
      bool took = false;
      while (next < hunks.size() && touches(hunks[next])) {
        end = std::max(end, hunks[next].end);
        group.push_back(hunks[next++]);
        took = true;
      }
      return took;
    };
    for (bool grew = true; grew;) {
      const bool took_ours = take(*our_hunks, next_ours, our_group);
      grew = take(*their_hunks, next_theirs, their_group) || took_ours;
    }
    append(merged, original, at, begin);
    std::string our_text = side_text(original, mine, our_group, begin, end);
    if (!their_group.empty()) {
      std::string their_text = side_text(original, other, their_group, begin, end);
      if (!our_group.empty() && our_text != their_text) return std::nullopt;
      our_text = std::move(their_text);
    }
    merged += our_text;
    at = end;
  }
  append(merged, original, at, original.size());
  return merged;
}

}  // namespace base
