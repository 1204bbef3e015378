#pragma once

// One row of the library view.

#include <optional>
#include <string>

#include "hearthframe/src/ui/library_view.h"

namespace hearthframe {

/// The view's one message line, which the next action that succeeds clears.
using LibraryError = webui::Signal<std::optional<std::string>>;

/// Keyed by the item's id. Whether its files are still there is asked anew at each call.
webui::Node library_item_row(const library::Item& item, const LibraryViewProps& view,
                             const LibraryError& error);

}  // namespace hearthframe
