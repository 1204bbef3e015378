#pragma once

// How the library's items are named and marked wherever they are listed.

#include <string>
#include <string_view>

#include "hearthframe/src/library/item.h"

namespace hearthframe {

/// The kind's label; for a social post, its network when it names one.
std::string item_kind_label(const library::Item& item);

/// Where an item with this `app` comes from.
std::string item_origin_label(std::string_view app);

/// The class that gives an element the status's colour.
std::string status_class(library::Status status);

}  // namespace hearthframe
