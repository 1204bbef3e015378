#pragma once

// The row of panels under the toolbar, whose left one the user can widen.

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

inline constexpr double kDefaultLeftWidth = 240;

struct PanelsProps {
  Workspace workspace;
  webui::Node content;

  bool operator==(const PanelsProps&) const = default;
};

/// Follows the pointer during a resize, and is the only component that renders while it does.
webui::Node Panels(const PanelsProps& props);

/// The handle at the left panel's edge.
webui::Node PanelResizer(const Workspace& workspace);

}  // namespace inkharbour
