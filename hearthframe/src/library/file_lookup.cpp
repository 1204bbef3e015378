/*
 * Reduces each path to a key string, so that finding a file among many items is one hash lookup.
 */
#include "hearthframe/src/library/file_lookup.h"

namespace hearthframe::library {
namespace {

/// Equal for two paths exactly when they name the same file.
std::string file_key(const Path& path) {
  const auto plain = platform::normalize(path);
  std::error_code unresolved;
  // Fails for a file that is gone, which then goes by its normalized spelling.
  const auto resolved = std::filesystem::canonical(plain, unresolved);
  return (unresolved ? plain : resolved).native();
}

}  // namespace

bool same_file_path(const Path& a, const Path& b) { return a == b || file_key(a) == file_key(b); }

FileLookup::FileLookup(std::span<const Item> items) {
  for (size_t position = 0; position < items.size(); ++position) {
    // emplace keeps an existing entry: a file held by items 2 and 5 leads to 2.
    for (const auto& file : items[position].files) first_holder_.emplace(file_key(file.path), position);
  }
}

std::optional<size_t> FileLookup::find(const Path& file) const {
  const auto found = first_holder_.find(file_key(file));
  if (found == first_holder_.end()) return std::nullopt;
  return found->second;
}

}  // namespace hearthframe::library
