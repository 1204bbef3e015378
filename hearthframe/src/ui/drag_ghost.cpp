/*
 * Draws the label of a dragged element at the pointer, and nothing between drags.
 */
#include "hearthframe/src/ui/drag_ghost.h"

#include <fmt/core.h>

#include "webui/html.h"

namespace hearthframe {

using namespace webui;

Node DragGhost(const DragGhostProps& props) {
  const auto& pointer = props.pointer.read();
  if (!pointer) return nothing;
  // A pointer at x 300 with a grab at 10 gives left 290.
  return div(cls(props.classes),
             style(fmt::format("position: fixed; left: {}px; top: {}px; pointer-events: none;",
                               pointer->x - props.grab.x, pointer->y - props.grab.y)),
             props.label);
}

}  // namespace hearthframe
