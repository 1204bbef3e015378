#pragma once

// Which item holds a file, however the file's path is spelled.

#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "hearthframe/src/library/item.h"

namespace hearthframe::library {

/// Equal component by component, or leading to the same existing file.
bool same_file_path(const Path& a, const Path& b);

/// Answers same_file_path over a whole list of items, resolving each of their paths only once.
class FileLookup {
 public:
  explicit FileLookup(std::span<const Item> items);

  /// The position of the first item that holds the file.
  std::optional<size_t> find(const Path& file) const;

 private:
  std::unordered_map<std::string, size_t> first_holder_;
};

}  // namespace hearthframe::library
