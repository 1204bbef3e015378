#pragma once

#include <string>

#include "webui/node.h"
#include "webui/signal.h"

namespace inkharbour {

/// For the tabs that have no line for the notice: shows what is written to it from now on, until closed.
webui::Node FloatingNotice(const webui::Signal<std::string>& notice);

}  // namespace inkharbour
