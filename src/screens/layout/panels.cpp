/*
 * Draws the row of panels and lets the user drag the width of the left one. A press on the handle
 * sets the layout's `resizing` cell, Panels then follows the pointer into left_width, and a
 * release or leaving the row ends the resize and saves the width once.
 */
#include "src/screens/layout/panels.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "webui/html.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr double kMinLeftWidth = 200;
constexpr double kMaxLeftWidth = 640;

void flush_app_config(const Workspace& workspace) {
  workspace.layout.resizing.set(false);
  change_app_config(workspace.app,
                    [&](AppConfig& config) { config.left_panel_width = workspace.layout.left_width.peek(); });
}

// The presses of a double-click each count as a resize first and save the width, so this reset
// comes after them and takes it out of the settings again.
void reset_left_width(const Workspace& workspace) {
  workspace.layout.left_width.set(kDefaultLeftWidth);
  change_app_config(workspace.app, [](AppConfig& config) { config.left_panel_width.reset(); });
}

}  // namespace

Node Panels(const PanelsProps& props) {
  const Workspace& workspace = props.workspace;
  const LayoutState& layout = workspace.layout;
  auto resize_move = [=](Event& event) {
    // The pointer's x serves as the width, clamped and then rounded: 150 gives 200, 333.6 gives
    // 334 and 900 gives 640.
    layout.left_width.set(std::round(std::clamp(event.client.x, kMinLeftWidth, kMaxLeftWidth)));
  };
  auto resize_end = [=] {
    // Every release of the button within the row comes here, so without this check each click
    // would write the settings.
    if (layout.resizing.peek()) flush_app_config(workspace);
  };
  // Only a resize listens to the pointer's moves: each one is a message from the page.
  const bool resizing = layout.resizing.read();
  return div(cls("panels", resizing ? "resizing" : ""),
             style(fmt::format("--left-width: {}px", layout.left_width.read())),
             resizing ? on_mousemove(resize_move) : nothing, on_mouseup(resize_end),
             on_mouseleave(resize_end), props.content);
}

Node PanelResizer(const Workspace& workspace) {
  return div(cls("panel-resizer"), title("Drag to widen the list — double-click to reset"),
             prevent_default(EventType::mousedown),
             on_mousedown([=] { workspace.layout.resizing.set(true); }),
             on_dblclick([=] { reset_left_width(workspace); }));
}

}  // namespace inkharbour
