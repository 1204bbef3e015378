/*
 * Ranks library files for the picker. A file is first filtered by role, extension, exclusions and
 * existence; its item is then weighed once, and the item's offered files share that score and
 * reason, with a bonus for the file's own role. The text search over ranked files and the lookup
 * of a file beside another one work apart from the ranking.
 */
#include "hearthframe/src/picker_files.h"

#include <algorithm>
#include <tuple>

#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/library/file_lookup.h"
#include "platform/files.h"

namespace hearthframe {
namespace {

using library::File;
using library::Item;
using library::Role;
using library::Status;
using platform::Path;

constexpr uint64_t kSecondsPerDay = 86'400;

/// What speaks for an item: the sum of its reasons, and the strongest (of equals, the latest).
struct Merit {
  int score = 0;
  int strongest = 0;
  std::optional<std::string_view> reason;

  void add(std::string_view why, int points) {
    score += points;
    if (points < strongest) return;
    strongest = points;
    reason = why;
  }
};

bool holds_file(const Item& item, const Path& path) {
  return std::ranges::any_of(item.files,
                             [&](const File& file) { return library::same_file_path(file.path, path); });
}

int matching_keywords(const Item& item, const std::vector<std::string>& keywords) {
  if (keywords.empty()) return 0;
  // Title and tags are cut into words by the same rules as the request's context text, so whole
  // words are compared and "post" does not match "posts". The words are distinct, so the inner
  // count is 0 or 1 and serves as yes or no.
  const auto words = text_keywords(item.title + " " + base::join(item.tags, " "));
  return std::ranges::count_if(keywords, [&](const auto& word) { return std::ranges::count(words, word); });
}

// The order of the add calls settles ties for the reason shown. An unused item of the asking app,
// updated two hours ago, gets 24 + 15 + 14 = 53 with two keyword matches and shows "Matches this
// post"; with one match it gets 41 and shows "Not used yet".
Merit merit_of(const Item& item, const FilePickerProps& request, uint64_t now) {
  Merit merit;
  // The other points come to at most 48 + 15 + 14 + 10 + 5 = 92, so these 100 outweigh them all
  // before the role bonus is added. Keep that in mind when changing any of the numbers.
  if (request.related && holds_file(item, *request.related)) merit.add("Same recording", 100);
  if (const int matches = matching_keywords(item, request.keywords)) {
    merit.add("Matches this post", 12 * std::min(matches, 4));
  }
  if (item.links.empty() && item.status < Status::posted) merit.add("Not used yet", 15);
  // An update time ahead of `now` counts as age 0; without the clamp the unsigned subtraction
  // would wrap round to a huge age. The limits below are spans of 24 hours and 7 days back from
  // now, not calendar days.
  const uint64_t age = now - std::min(item.updated, now);
  if (age < kSecondsPerDay) {
    merit.add("Made today", 14);
  } else if (age < 7 * kSecondsPerDay) {
    merit.add("This week", 8);
  }
  if (item.status == Status::ready) merit.add("Ready", 10);
  // Coming from another app counts, but is too little to tell the user about.
  if (!request.app.empty() && item.app != request.app && item.app != library::kLibraryApp) merit.score += 5;
  return merit;
}

bool is_offered(const File& file, const FilePickerProps& request) {
  if (!request.roles.empty() && std::ranges::count(request.roles, file.role) == 0) return false;
  if (!request.extensions.empty()) {
    // The request keeps its extensions in lower case, so only the file's side is lowered here. A
    // file without an extension fails whenever the request names some.
    const auto extension = base::to_lower(platform::extension_of(file.path));
    if (extension.empty() || std::ranges::count(request.extensions, extension) == 0) return false;
  }
  const auto is_this_file = [&](const Path& other) { return library::same_file_path(other, file.path); };
  // The file chosen before is not offered again, though the other files of its item gain from it
  // in merit_of.
  if (request.related && is_this_file(*request.related)) return false;
  // The file system is asked last, so a file the request already rules out costs no disk access.
  return std::ranges::none_of(request.exclude, is_this_file) && platform::path_exists(file.path);
}

int role_bonus(Role role, const std::vector<Role>& wanted) {
  // With three wanted roles the first earns 18, the second 12 and the third 6. When the list is
  // empty, find returns its end and the bonus is 0.
  return 6 * static_cast<int>(wanted.end() - std::ranges::find(wanted, role));
}

std::string label_of(const Item& item, const File& file) {
  const auto stem = platform::path_text(file.path.stem());
  if (base::is_blank(item.title)) return stem;
  // The file's stem is added when several files of the item share this role, since the title alone
  // would give them the same label.
  return std::ranges::count(item.files, file.role, &File::role) > 1 ? item.title + " · " + stem : item.title;
}

std::string detail_of(const Item& item, const File& file) {
  std::string detail(library::kRoleLabels[file.role]);
  if (item.network) detail += " · " + *item.network;
  if (!item.tags.empty()) detail += " · " + base::join(item.tags, ", ");
  return detail;
}

PickerFile describe(const Item& item, const File& file) {
  PickerFile offered{.path = file.path,
                     .item_id = item.id,
                     .app = item.app,
                     .label = label_of(item, file),
                     .detail = detail_of(item, file),
                     .date = std::string(library::item_day(item)),
                     .kind = item.kind,
                     .status = item.status,
                     .role = file.role};
  for (const auto& link : item.links) offered.used_in.push_back(link.label);
  return offered;
}

}  // namespace

std::vector<PickerFile> rank_picker_files(std::span<const Item> items, const FilePickerProps& request,
                                          uint64_t now) {
  std::vector<PickerFile> ranked;
  for (const Item& item : items) {
    std::optional<Merit> merit;  // Most items offer nothing, and are never weighed.
    for (const File& file : item.files) {
      if (!is_offered(file, request)) continue;
      if (!merit) merit = merit_of(item, request, now);
      PickerFile& offered = ranked.emplace_back(describe(item, file));
      offered.reason = merit->reason;
      offered.score = merit->score + role_bonus(file.role, request.roles);
    }
  }
  // Highest score first, then the greater date text. The sort is stable, so files equal in both
  // keep the order of the library and of their item.
  std::ranges::stable_sort(ranked, std::greater{},
                           [](const PickerFile& file) { return std::tie(file.score, file.date); });
  return ranked;
}

bool picker_file_matches(const PickerFile& file, std::string_view query) {
  if (base::is_blank(query)) return true;
  const auto haystack = base::to_lower(file.label + " " + file.detail + " " + file.app + " " +
                                       platform::path_text(file.path.filename()));
  const auto lowered = base::to_lower(query);
  // Each word may match in a different field and inside a longer word, so "hero png" finds a file
  // labelled "Heroes" whose name ends in ".png".
  return std::ranges::all_of(base::words(lowered), [&](auto word) { return haystack.contains(word); });
}

std::optional<Path> sibling_file_with_role(std::span<const Item> items, const Path& path, Role role) {
  // The search stays within the first item that holds the path: if that item has no existing file
  // of the role, later holders are not tried. The path itself is the answer when it has the role
  // and comes first.
  const auto holder = std::ranges::find_if(items, [&](const Item& item) { return holds_file(item, path); });
  if (holder == items.end()) return std::nullopt;
  for (const File& file : holder->files) {
    if (file.role == role && platform::path_exists(file.path)) return file.path;
  }
  return std::nullopt;
}

}  // namespace hearthframe
