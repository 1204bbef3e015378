#pragma once

// Small requests that the maker's applications leave for one another, one JSON file per receiver and
// action. Both must be plain names (see check_plain_name).

#include <optional>
#include <string_view>

#include "base/json_fwd.h"
#include "base/result.h"
#include "platform/paths.h"

namespace hearthframe {

/// None when the user has no settings folder, or a name is not plain.
std::optional<platform::Path> handoff_path(std::string_view to_app, std::string_view action);

/// Leaves `fields` for the receiver, replacing a request that still waits, and gives the file's path.
/// An object gets the members "from" and "at" (UNIX seconds).
Result<platform::Path> handoff_write(std::string_view to_app, std::string_view action,
                                     std::string_view from_app, base::Json fields);

/// The waiting request, unless it is broken or over an hour old. Its file is deleted either way.
std::optional<base::Json> handoff_take(std::string_view to_app, std::string_view action);

}  // namespace hearthframe
