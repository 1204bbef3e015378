#pragma once

// The maker's applications, by id.

#include <string>
#include <string_view>

#include "base/result.h"

namespace hearthframe {

/// The application's name, which is also its program folder's; an unknown id stands for itself.
std::string app_display_name(std::string_view id);

/// Refuses a name of anything but lower-case letters, digits and hyphens. Ids come from library items,
/// which any program may write, and end up in file names.
Result<> check_plain_name(std::string_view name);

/// Starts the installed application and leaves it running.
Result<> launch_app(std::string_view id);

}  // namespace hearthframe
