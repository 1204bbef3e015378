#pragma once

// The library on disk: one folder with one JSON file per item, and no index or lock. Any app may
// replace any file at any time, so every call reads the folder anew (the fingerprint, while the
// folder's stamp tells, only that stamp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/result.h"
#include "hearthframe/src/library/item.h"

namespace hearthframe::library {

using IdSet = std::unordered_set<std::string>;

/// $TOVELUND_LIBRARY, else tovelund/library in the roaming folder. It need not exist.
std::optional<Path> library_folder();
/// The id's 64-bit FNV-1a hash in 16 hexadecimal digits, then ".json".
std::string item_file_name(std::string_view id);

/// Unknown keys are skipped; anything else amiss fails the whole.
Result<Item> read_item_json(std::string_view text);
/// Fails when a file's path is not UTF-8.
Result<std::string> write_item_json(const Item& item);

/// Writes the item exactly as given, creating the folder when it is missing.
Result<> write_item_file(const Path& folder, const Item& item);

/// A missing item fails with `not_found`; the error for a damaged one names its file.
Result<Item> load_item_from(const Path& folder, std::string_view id);
/// None also for a damaged item.
std::optional<Item> load_item(std::string_view id);

/// Every readable item, newest first. The files of the `skipped` ids are not even opened.
std::vector<Item> list_library_items(const Path& folder, const IdSet& skipped = {});
std::vector<Item> load_library_items();

/// Changes whenever the folder does, without reading any item: for screens that poll. While the folder's
/// own stamp stays as it was, and is over two seconds old, it is the only file looked at: items come, go
/// and are replaced through renames, which change it.
uint64_t library_fingerprint();

}  // namespace hearthframe::library
