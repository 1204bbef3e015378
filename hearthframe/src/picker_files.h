#pragma once

// Which of the library's files the picker offers for a request, in which order, and why.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hearthframe/src/library/item.h"
#include "hearthframe/src/picker_request.h"

namespace hearthframe {

/// One offered file, with what its row shows.
struct PickerFile {
  platform::Path path;
  std::string item_id;
  std::string app;
  std::string label;
  std::string detail;                      ///< Role, network and tags.
  std::string date;                        ///< The item's day.
  std::vector<std::string> used_in;        ///< The labels of the item's links.
  std::optional<std::string_view> reason;  ///< The strongest reason to choose it; a fixed text.
  int32_t score = 0;
  library::Kind kind{};
  library::Status status{};
  library::Role role{};

  bool operator==(const PickerFile&) const = default;
};

/// The existing files that fit the request, best first. `now` is in UNIX seconds.
std::vector<PickerFile> rank_picker_files(std::span<const library::Item> items,
                                          const FilePickerProps& request, uint64_t now);

/// Whether every word of the query occurs, in any case, in the label, detail, app or file name.
bool picker_file_matches(const PickerFile& file, std::string_view query);

/// The first existing file of that role in the first item that holds `path`.
std::optional<platform::Path> sibling_file_with_role(std::span<const library::Item> items,
                                                     const platform::Path& path, library::Role role);

}  // namespace hearthframe
