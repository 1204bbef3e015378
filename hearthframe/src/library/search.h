#pragma once

// Finding items by words, kind, status and app.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hearthframe/src/library/item.h"

namespace hearthframe::library {

/// The items that pass every filter given, in order.
std::vector<const Item*> items_matching_query(const std::vector<Item>& items, std::optional<Kind> kind,
                                              std::optional<Status> status,
                                              std::optional<std::string_view> app, std::string_view query);

enum class KindGroup {
  media_and_ideas,  ///< Videos, audio, pictures, and whatever is only planned.
  everything,
};
using KindFilter = std::variant<KindGroup, Kind>;

/// What the library view shows.
std::vector<Item> visible_library_items(const std::vector<Item>& items, KindFilter kinds,
                                        std::optional<Status> status, std::string_view query);

/// The pieces between commas as they were typed, ready for set_item_tags.
std::vector<std::string> split_tag_list(std::string_view text);

}  // namespace hearthframe::library
