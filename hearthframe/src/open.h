#pragma once

// Opening files, folders and web addresses for the user. Each waits a moment for the opener's verdict
// (platform/desktop.h), so call them off the window's thread: ui/opening.h does. An error's full text is
// ready to be shown.

#include <string_view>

#include "base/result.h"
#include "platform/paths.h"

namespace hearthframe {

/// Shows the file selected in the file manager.
Result<> show_in_folder(const platform::Path& path);
/// Opens a folder in the file manager, or a file in its default program.
Result<> open_folder(const platform::Path& path);

/// Whether the trimmed text is an http or https address without white space or any of " ' ` | ^ < >.
bool is_safe_web_url(std::string_view text);
/// Opens the trimmed address in the browser. Fails when it is not safe, or when no browser took it.
Result<> open_url(std::string_view text);

}  // namespace hearthframe
