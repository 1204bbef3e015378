#pragma once

// The openers of open.h wait a moment for the desktop's verdict, which the window must not wait for.

#include "base/result.h"
#include "webui/function.h"

namespace hearthframe {

using OpenDone = webui::Function<void(const Result<>&)>;

/// Runs `open` on the blocking pool, then `done` with its outcome. Called from a handler, it belongs to
/// the component that made the handler.
void open_in_background(webui::Function<Result<>()> open, OpenDone done);

}  // namespace hearthframe
