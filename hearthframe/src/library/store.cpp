#include "hearthframe/src/library/store.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <span>
#include <thread>

#include "base/calendar.h"
#include "base/text.h"
#include "base/unicode.h"
#include "hearthframe/src/library/file_lookup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace hearthframe::library {
namespace {

Result<Path> required_folder() {
  if (auto folder = library_folder()) return *std::move(folder);
  return fail("no settings folder on this computer");
}

/// Held across every read and write back of an item: one byte of the library's one lock file per item,
/// found by the hash that names the item's file. Items are so changed at once on all cores, and no item
/// twice at once; a lock file per item would be one more file per item in a folder the other apps list.
uint32_t lock_part(std::string_view id) {
  return std::stoull(item_file_name(id).substr(0, 16), nullptr, 16) % (1 << 16);
}

constexpr const char* kLockFile = "library.lock";
/// Items merged at once are flushed to the disk together, holding their locks meanwhile.
constexpr size_t kItemsPerFlush = 1024;

Result<platform::FileLock> lock_part_of(const Path& folder, uint32_t part) {
  const Path file = folder / kLockFile;
  return with_context(platform::lock_file_part(file, part), platform::path_text(file));
}

Result<platform::FileLock> lock_item(const Path& folder, std::string_view id) {
  return lock_part_of(folder, lock_part(id));
}

/// Writes the item as updated now, and gives it back.
Result<Item> store(const Path& folder, Item item) {
  item.updated = unix_now_seconds();
  TRY(write_item_file(folder, item));
  return item;
}

template <class Change>
Result<> change_item(std::string_view id, Change change) {
  const auto folder = TRY(required_folder());
  const auto lock = TRY(lock_item(folder, id));
  auto item = TRY(load_item_from(folder, id));
  change(item);
  TRY(store(folder, std::move(item)));
  return {};
}

template <class T, class Key = std::identity>
void append_missing(std::vector<T>& list, const std::vector<T>& more, Key key = {}) {
  for (const auto& entry : more) {
    if (std::ranges::find(list, std::invoke(key, entry), key) == list.end()) list.push_back(entry);
  }
}

void take_tags_and_links(Item& item, const Item& from) {
  append_missing(item.tags, from.tags);
  append_missing(item.links, from.links, &Link::target);
}

/// A report that only repeats the last one must not undo what a person has set since.
bool report_sets_status(const Item& report, const Item& existing) {
  return is_post_kind(report.kind) ||
         (report.status != existing.auto_status && report.status > existing.status);
}

Item merged(Item report, const Item& existing) {
  take_tags_and_links(report, existing);
  if (report.notes.empty()) report.notes = existing.notes;
  if (!report.url) report.url = existing.url;
  if (!report_sets_status(report, existing)) {
    report.status = existing.status;
    report.manual = existing.manual;
    report.date = existing.date;
  }
  report.updated = existing.updated;
  return report;
}

/// The lengths rule out one-digit fields, which would not sort as text.
bool is_item_date(std::string_view text) {
  return (text.size() == 10 && base::parse_date_time(text, "%Y-%m-%d")) ||
         (text.size() == 16 && base::parse_date_time(text, "%Y-%m-%dT%H:%M"));
}

std::string unused_plan_id(const Path& folder, std::string_view title) {
  auto stem = fmt::format("plan:{}-", unix_now_seconds());
  for (const char32_t c : base::to_chars(base::to_lower(title))) {
    base::append_char(stem, base::is_alphanumeric(c) ? c : U'-');
  }
  auto id = stem;
  for (int number = 2; platform::path_exists(folder / item_file_name(id)); ++number) {
    id = fmt::format("{}-{}", stem, number);
  }
  return id;
}

Item item_of_file(const Path& path, Kind kind) {
  auto item = new_item("library:" + platform::path_text(path), kLibraryApp, kind,
                       platform::path_text(path.stem()), Status::ready);
  item.files = {{path, kind == Kind::audio ? Role::audio : kind == Kind::image ? Role::image : Role::video}};
  return item;
}

}  // namespace

Result<> save_item(Item item) {
  const auto folder = TRY(required_folder());
  TRY(store(folder, std::move(item)));
  return {};
}

Result<> update_item(const Path& folder, std::string_view id, const std::function<void(Item&)>& change) {
  const auto lock = TRY(lock_item(folder, id));
  auto item = TRY(load_item_from(folder, id));
  const Item before = item;
  change(item);
  if (item != before) TRY(store(folder, std::move(item)));
  return {};
}

/// The report merged into what the item's file holds, and whether that is to be written. Under the
/// item's lock.
Result<std::pair<Item, bool>> merged_report(const Path& folder, Item item) {
  item.auto_status = item.status;
  const auto existing = load_item_from(folder, item.id);
  if (existing) {
    item = merged(std::move(item), *existing);
    if (item == *existing) return std::pair(std::move(item), false);
  } else if (!existing.error().not_found()) {
    // The file may hold notes and tags that only a newer app can read.
    return fail(existing.error());
  }
  item.updated = unix_now_seconds();
  return std::pair(std::move(item), true);
}

Result<Item> merge_item(const Path& folder, Item item) {
  const auto lock = TRY(lock_item(folder, item.id));
  auto [merged_item, changed] = TRY(merged_report(folder, std::move(item)));
  if (changed) TRY(write_item_file(folder, merged_item));
  return merged_item;
}

std::vector<Result<Item>> merge_items(const Path& folder, std::vector<Item> items) {
  std::vector<Result<Item>> outcomes(items.size(), fail("not merged"));
  if (items.empty()) return outcomes;
  if (auto made = platform::create_folders(folder); !made) {
    std::ranges::fill(outcomes, fail(made.error()));
    return outcomes;
  }
  // By lock, so that each run of them takes a range of locks that no other run has.
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<uint32_t> parts(items.size());
  for (size_t i = 0; i < items.size(); ++i) parts[i] = lock_part(items[i].id);
  std::ranges::sort(order, {}, [&](size_t i) { return parts[i]; });

  const size_t cores = platform::usable_cores();
  for (size_t start = 0; start < order.size();) {
    size_t end = std::min(order.size(), start + kItemsPerFlush);
    while (end < order.size() && parts[order[end]] == parts[order[end - 1]]) ++end;
    const std::span run(order.begin() + start, order.begin() + end);
    start = end;

    // The locks from the run's first to its last: one, as no two runs have a lock in common.
    auto lock = platform::lock_file_parts(folder / kLockFile, parts[run.front()], parts[run.back()]);
    if (!lock) {
      for (const size_t i : run) outcomes[i] = fail(lock.error().context(platform::path_text(folder / kLockFile)));
      continue;
    }
    // Read and merged on all cores, then written with one flush.
    std::vector<std::string> texts(run.size());
    platform::parallel_for(run.size(), cores, [&](size_t k) {
      const size_t i = run[k];
      auto report = merged_report(folder, std::move(items[i]));
      if (!report) {
        outcomes[i] = fail(report.error());
        return;
      }
      auto& [item, changed] = *report;
      if (changed) {
        auto text = write_item_json(item);
        if (!text) {
          outcomes[i] = fail(text.error());
          return;
        }
        texts[k] = *std::move(text);
      }
      outcomes[i] = std::move(item);
    });
    std::vector<size_t> written;
    std::vector<platform::FileWrite> files;
    for (size_t k = 0; k < run.size(); ++k) {
      if (texts[k].empty()) continue;
      written.push_back(run[k]);
      files.push_back({folder / item_file_name(outcomes[run[k]]->id), texts[k]});
    }
    const auto stored = platform::write_files(files);
    for (size_t w = 0; w < written.size(); ++w) {
      if (!stored[w]) outcomes[written[w]] = fail(stored[w].error().context(platform::path_text(files[w].path)));
    }
  }
  return outcomes;
}

Result<Item> upsert_item(Item item) {
  const auto folder = TRY(required_folder());
  return merge_item(folder, std::move(item));
}

Result<> set_item_status(std::string_view id, Status status) {
  return change_item(id, [&](Item& item) {
    item.status = status;
    item.manual = true;
    item.date = platform::today_text();
  });
}

Result<> set_item_date(std::string_view id, std::string_view date) {
  const auto folder = TRY(required_folder());
  date = base::trim(date);
  if (!is_item_date(date))
    return fail(fmt::format("a date is like 2026-11-05 or 2026-11-05T09:00, not {}", date));
  const auto lock = TRY(lock_item(folder, id));
  auto item = TRY(load_item_from(folder, id));
  if (is_post_kind(item.kind)) return fail("a post's date is in its own file: move it in Inkharbour");
  item.date = date;
  TRY(store(folder, std::move(item)));
  return {};
}

Result<> set_item_tags(std::string_view id, const std::vector<std::string>& tags) {
  return change_item(id, [&](Item& item) {
    item.tags.clear();
    for (const auto& tag : tags) {
      if (!base::is_blank(tag)) item.tags.emplace_back(base::trim(tag));
    }
  });
}

Result<> set_item_notes(std::string_view id, std::string_view notes) {
  return change_item(id, [&](Item& item) { item.notes = notes; });
}

Result<> remove_item(std::string_view id) {
  const auto folder = library_folder();
  if (!folder) return {};
  auto removed = platform::remove_file(*folder / item_file_name(id));
  return removed || removed.error().not_found() ? Result<>() : removed;
}

Result<> prune_app_items(std::string_view app, std::string_view id_prefix, const IdSet& keep) {
  const auto folder = library_folder();
  if (!folder) return {};
  for (const auto& item : list_library_items(*folder, keep)) {
    // A stray copy of a kept item, as sync tools leave them, is listed under its other file name.
    if (item.app == app && item.id.starts_with(id_prefix) && !keep.contains(item.id))
      TRY(remove_item(item.id));
  }
  return {};
}

Result<Item> plan_media_item(Kind kind, std::string_view title, std::string_view date, std::string_view notes,
                             std::vector<std::string> tags) {
  const auto folder = TRY(required_folder());
  auto idea = new_item(unused_plan_id(folder, title), kLibraryApp, kind, std::string(base::trim(title)),
                       Status::planned);
  idea.tags = std::move(tags);
  idea.date = base::trim(date);
  idea.notes = base::trim(notes);
  return merge_item(folder, std::move(idea));
}

Result<Item> fulfil_plan_item(std::string_view plan_id, std::string_view made_id) {
  const auto folder = TRY(required_folder());
  // Both, the lower part first, so that no two of these wait for each other.
  // By value: minmax of two temporaries would give references to them.
  const std::pair<uint32_t, uint32_t> parts = std::minmax({lock_part(plan_id), lock_part(made_id)});
  const auto first = TRY(lock_part_of(folder, parts.first));
  const auto second = TRY(lock_part_of(folder, parts.second));
  const auto idea = TRY(load_item_from(folder, plan_id));
  if (idea.status != Status::planned) return fail(fmt::format("{} isn't a planned idea", plan_id));
  if (plan_id == made_id)
    return fail(fmt::format("{} is the idea itself: give the item made for it", made_id));

  auto made = TRY(load_item_from(folder, made_id));
  if (!idea.notes.empty()) made.notes = made.notes.empty() ? idea.notes : idea.notes + "\n\n" + made.notes;
  take_tags_and_links(made, idea);
  made = TRY(store(folder, std::move(made)));
  TRY(remove_item(plan_id));
  return made;
}

Result<std::vector<Item>> add_media_files(std::span<const Path> paths) {
  const auto folder = TRY(required_folder());
  // Two apps that add one file at once give it the same id, and merge_item makes one item of it.
  const FileLookup known(list_library_items(folder));
  std::vector<Item> added;
  for (const auto& path : paths) {
    const auto kind = library_kind_of_path(path);
    if (kind && !known.find(path)) added.push_back(TRY(merge_item(folder, item_of_file(path, *kind))));
  }
  return added;
}

Result<bool> link_media_to_post(const Path& file, const Link& link, Status status) {
  const auto folder = library_folder();
  if (!folder) return false;
  const auto items = list_library_items(*folder);
  const auto holder = FileLookup(items).find(file);
  if (!holder) return false;
  TRY(update_item(*folder, items[*holder].id, [&](Item& item) {
    put_link(item, link);
    raise_status(item, status);
  }));
  return true;
}

}  // namespace hearthframe::library
