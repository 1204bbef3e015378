#pragma once

#include "src/screens/settings/form.h"
#include "webui/node.h"

namespace inkharbour {

/// The fields of the open site. Those that only a blog needs follow the Blog box at once.
webui::Node site_section(const SettingsForm& form);

}  // namespace inkharbour
