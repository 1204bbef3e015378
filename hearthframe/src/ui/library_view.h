#pragma once

#include <string>

#include "hearthframe/src/ui/library_items.h"
#include "hearthframe/src/ui/library_open.h"
#include "webui/node.h"

namespace hearthframe {

struct LibraryViewProps {
  std::string app;     ///< The id of the application that shows the view.
  LibraryItems items;  ///< From use_library_items; the view writes it after its own changes.
  OpenHandler on_open;

  bool operator==(const LibraryViewProps&) const = default;
};

/// The media library as a pane: searched, filtered, edited row by row, and added to by dropping files or
/// planning an idea.
webui::Node LibraryView(const LibraryViewProps& props);

}  // namespace hearthframe
