#pragma once

#include "hearthframe/src/ui/theme.h"
#include "webui/node.h"

namespace hearthframe {

struct SettingsGeneralProps {
  ThemeState theme;

  bool operator==(const SettingsGeneralProps&) const = default;
};

/// The section that every application's settings window has: the theme switch and the version.
webui::Node SettingsGeneral(const SettingsGeneralProps& props);

}  // namespace hearthframe
