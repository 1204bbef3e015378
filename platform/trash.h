#pragma once

// The desktop's Trash: the freedesktop one, through GIO.

#include "base/result.h"
#include "platform/paths.h"

namespace platform {

/// Moves a file or folder into the Trash, from where the user can put it back. Fails where the Trash
/// cannot take it, as on a file system without one, and then leaves the file where it is.
Result<> move_to_trash(const Path& path);

}  // namespace platform
