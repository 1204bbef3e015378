#pragma once

#include <string>
#include <string_view>

#include "webui/callback.h"
#include "webui/node.h"
#include "webui/signal.h"

namespace inkharbour {

/// A notice as written, line breaks and all, a few lines high at most and scrolling beyond, with a button
/// that closes it: a failing command's output can run to hundreds of characters.
webui::Node notice_box(std::string_view classes, const std::string& text, webui::Callback<> close);

/// For the tabs that have no line for the notice: a bar above them that shows what is written to it from
/// now on, until closed. It stands in the layout, so that it covers none of the tab's controls.
webui::Node FloatingNotice(const webui::Signal<std::string>& notice);

}  // namespace inkharbour
