/*
 * Fills the sandbox's media library and reads it back with the library's own functions, so tests
 * handle items and not file formats. The printers make failed comparisons of items readable.
 */
#pragma once

// The media library of the running test's sandbox.

#include <ostream>
#include <string>
#include <vector>

#include "hearthframe/src/library/item_files.h"
#include "tests/support/results.h"

namespace hearthframe::library {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads have to stay in the
// namespace of Item and Link. An item that can't be written as JSON is shown by its id.
inline void PrintTo(const Item& item, std::ostream* out) { *out << write_item_json(item).value_or(item.id); }
inline void PrintTo(const Link& link, std::ostream* out) { *out << link.label << " -> " << link.target; }

}  // namespace hearthframe::library

namespace test {

using hearthframe::library::Item;

/// Another app's finished video, named after its id.
inline Item recording(std::string id, const platform::Path& file = "/media/take.mp4") {
  using namespace hearthframe::library;
  // The date and `updated` are fixed, so two recordings with the same arguments have the same
  // values.
  return {.id = id,
          .app = "ambrosel",
          .kind = Kind::video,
          .title = id,
          .status = Status::ready,
          .files = {{file, Role::video}},
          .date = "2026-01-01",
          .updated = 1};
}

inline platform::Path library_folder() { return hearthframe::library::library_folder().value(); }

inline platform::Path item_path(std::string_view id) {
  return library_folder() / hearthframe::library::item_file_name(id);
}

/// Writes the items exactly as given.
inline void put_items(const std::vector<Item>& items) {
  for (const auto& item : items) must(write_item_file(library_folder(), item));
}

/// A missing item ends the test.
inline Item stored_item(std::string_view id) {
  return must(hearthframe::library::load_item_from(library_folder(), id));
}

inline std::vector<std::string> ids_of(const std::vector<Item>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item.id);
  return ids;
}

// In the order in which the library loads them; nothing is sorted here.
inline std::vector<std::string> stored_ids() { return ids_of(hearthframe::library::load_library_items()); }

}  // namespace test
