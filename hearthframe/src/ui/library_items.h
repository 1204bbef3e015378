#pragma once

#include <vector>

#include "hearthframe/src/library/item.h"
#include "webui/signal.h"

namespace hearthframe {

using LibraryItems = webui::Signal<std::vector<library::Item>>;

/// The calling component's own cell with the library's items, newest first. A change by any application
/// arrives within 800 ms; after a change of its own, the component may write the cell at once.
LibraryItems use_library_items();

}  // namespace hearthframe
