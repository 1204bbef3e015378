#pragma once

#include <optional>
#include <string>

namespace platform {

/// Reads the variables of the nearest `.env` file, in the current folder or above it, for `env` to give
/// where the environment does not have them. They stay this process's own: such a file holds keys, and
/// no program this one starts gets them. A line is NAME=value, optionally after `export`; a value may be
/// in single quotes (taken as it is) or double quotes (with \n, \t, \" and \\), and # starts a comment.
/// Reading stops quietly at the first line that is none of these.
void complete_environment_from_dotenv();

/// The value that the `.env` file read last gave the variable.
std::optional<std::string> dotenv_value(const char* name);

}  // namespace platform
