#pragma once

// A network post's photos and videos in its preview: the grid, and the picker that adds to it.

#include <string>

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

struct PostMediaProps {
  NetworkPost post;
  AppState app;
  webui::Signal<std::string> status;  ///< Gets what goes wrong.

  bool operator==(const PostMediaProps&) const = default;
};

/// Thumbnails to open and to remove; nothing for a post without media. The pictures are read when the
/// post is selected or changes, not at every render of the card.
webui::Node MediaGrid(const PostMediaProps& props);

/// The file picker for the post. It sets `open` to false when it is done.
webui::Node media_picker(const PostMediaProps& props, const webui::Signal<bool>& open);

}  // namespace inkharbour
