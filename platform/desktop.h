#pragma once

// Handing things to the rest of the desktop. Each waits a moment for the opener's verdict, so that a
// failure can be told: call them off the main thread.

#include <string>
#include <vector>

#include "base/result.h"
#include "platform/paths.h"

namespace platform {

/// Opens an address in the user's browser. The caller vouches for the address.
Result<> open_in_browser(const std::string& url);
/// Opens a folder in the file manager, or a file in its default program.
Result<> open_path(const Path& path);
/// Shows a file selected in the file manager; where none can do that, opens the file's folder.
Result<> reveal_path(const Path& path);

/// The folders that hold one folder per installed application: the user's own, then the system's.
std::vector<Path> application_folders();

}  // namespace platform
