#pragma once

#include <optional>
#include <string>

#include "webui/event.h"
#include "webui/node.h"
#include "webui/signal.h"

namespace hearthframe {

struct DragGhostProps {
  std::string classes;
  std::string label;
  webui::Signal<std::optional<webui::Point>> pointer;  ///< Within the window; none between drags.
  webui::Point grab;                                   ///< Where the element was grabbed, within it.

  bool operator==(const DragGhostProps&) const = default;
};

/// The likeness of a dragged element that follows the pointer. It reads `pointer` itself, so that a move
/// renders nothing else.
webui::Node DragGhost(const DragGhostProps& props);

}  // namespace hearthframe
