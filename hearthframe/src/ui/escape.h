#pragma once

#include "webui/callback.h"

namespace hearthframe {

/// Calls `on_escape` whenever the user presses Escape, wherever the focus is, for as long as the calling
/// component is shown.
void use_escape(webui::Callback<> on_escape);

}  // namespace hearthframe
