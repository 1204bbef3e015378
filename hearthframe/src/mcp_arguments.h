#pragma once

// Readers of a tool call's arguments. An argument of another JSON type than the expected one counts as
// not given, and so does every argument when `arguments` is no object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.h"
#include "base/result.h"

namespace hearthframe {

/// Trimmed; none when it is blank.
std::optional<std::string> optional_str_arg(const base::Json& arguments, std::string_view name);
/// Trimmed and not blank.
Result<std::string> required_str_arg(const base::Json& arguments, std::string_view name);
/// A whole number that is not negative.
std::optional<size_t> count_arg(const base::Json& arguments, std::string_view name);
/// The strings of an array, exactly as they were sent.
std::vector<std::string> json_array_strings(const base::Json& array);

}  // namespace hearthframe
