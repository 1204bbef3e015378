#include "hearthframe/src/library/item_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>
#include <tuple>

#include "platform/environment.h"
#include "platform/file_versions.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace hearthframe::library {
namespace {

constexpr std::string_view kItemExtension = ".json";
/// Fewer files than this are read faster than another thread starts.
constexpr size_t kItemsPerThread = 64;

bool is_item_file(const platform::FolderEntry& entry) {
  return entry.is_file && entry.name.ends_with(kItemExtension) && entry.name != kItemExtension;
}

Result<Item> read_item_file(const Path& path) { return read_item_json(TRY(platform::read_bytes(path))); }

/// Items are large, so this sorts pointers and moves each item once.
std::vector<Item> newest_first(std::vector<Item> items) {
  std::vector<Item*> order;
  order.reserve(items.size());
  for (auto& item : items) order.push_back(&item);
  std::ranges::stable_sort(order, std::greater{},
                           [](Item* item) { return std::tie(item->date, item->updated); });

  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (auto* item : order) sorted.push_back(std::move(*item));
  return sorted;
}

uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

uint64_t modified_nanoseconds(const Path& path) {
  const auto info = platform::file_info(path);
  if (!info) return 0;
  return std::max<int64_t>(std::chrono::nanoseconds(info->modified.time_since_epoch()).count(), 0);
}

}  // namespace

std::optional<Path> library_folder() {
  if (auto folder = platform::env_or("TOVELUND_LIBRARY", ""); !folder.empty()) return Path(folder);
  if (auto roaming = platform::roaming_folder()) return *roaming / "tovelund" / "library";
  return std::nullopt;
}

std::string item_file_name(std::string_view id) {
  return fmt::format("{:016x}{}", fnv1a(id), kItemExtension);
}

Result<> write_item_file(const Path& folder, const Item& item) {
  const auto text = TRY(write_item_json(item));
  const Path file = folder / item_file_name(item.id);
  return with_context(platform::write_file(file, text, {.create_folders = true}), platform::path_text(file));
}

Result<Item> load_item_from(const Path& folder, std::string_view id) {
  const auto path = folder / item_file_name(id);
  auto item = read_item_file(path);
  if (item || item.error().not_found()) return item;
  return fail(item.error().context(platform::path_text(path)));
}

std::optional<Item> load_item(std::string_view id) {
  const auto folder = library_folder();
  if (!folder) return std::nullopt;
  auto item = load_item_from(*folder, id);
  if (!item) return std::nullopt;
  return *std::move(item);
}

std::vector<Item> list_library_items(const Path& folder, const IdSet& skipped) {
  std::unordered_set<std::string> skipped_names(skipped.size());
  for (const auto& id : skipped) skipped_names.insert(item_file_name(id));

  // Those of apps that were killed while writing would otherwise stay until the next write.
  platform::remove_stale_temporaries_below(folder, 0);
  std::vector<Path> files;
  for (const auto& entry : platform::folder_entries(folder)) {
    if (is_item_file(entry) && !skipped_names.contains(entry.name)) files.push_back(folder / entry.name);
  }
  // Read on all cores: a library holds an item for every post of every site.
  std::vector<std::optional<Item>> read(files.size());
  const size_t cores = platform::usable_cores();
  platform::parallel_for(files.size(), std::min(cores, files.size() / kItemsPerThread), [&](size_t i) {
    if (auto item = read_item_file(files[i])) read[i] = *std::move(item);
  });
  std::vector<Item> items;
  items.reserve(read.size());
  for (auto& item : read) {
    if (item) items.push_back(*std::move(item));
  }
  return newest_first(std::move(items));
}

std::vector<Item> load_library_items() {
  const auto folder = library_folder();
  return folder ? list_library_items(*folder) : std::vector<Item>();
}

uint64_t library_fingerprint() {
  const auto folder = library_folder();
  if (!folder) return 0;
  // Items are replaced through a rename, which changes the folder's stamp, so while that stamp stays (and
  // is old enough to tell) the sum stays too: one look at the folder instead of a stamp of every item.
  static platform::FileMemo<uint64_t> sums(4);
  return *sums.get(*folder, [&] {
    uint64_t sum = 0;
    for (const auto& entry : platform::folder_entries(*folder)) {
      // The name's own hash, so that a rename to a name of the same length shows too.
      sum += ((modified_nanoseconds(*folder / entry.name) ^ fnv1a(entry.name)) * 0x9e3779b97f4a7c15) + 1;
    }
    return sum;
  });
}

}  // namespace hearthframe::library
