#pragma once

// Environment variables and the user's known folders.

#include <optional>
#include <string>

#include "platform/paths.h"

namespace platform {

/// The variable's value, also when it is empty.
std::optional<std::string> env(const char* name);
/// The variable's value, or `fallback` when it is unset or empty.
std::string env_or(const char* name, std::string fallback);

// Each is none when the user has no home.

std::optional<Path> home_folder();
/// $XDG_CONFIG_HOME, else ~/.config.
std::optional<Path> roaming_folder();
/// $XDG_DATA_HOME, else ~/.local/share.
std::optional<Path> local_data_folder();
/// What `xdg-user-dir DOCUMENTS` names, else ~/Documents.
std::optional<Path> documents_folder();

/// $TMPDIR when it is an absolute path, else /tmp.
Path temporary_folder();
/// What `uname -m` says, such as x86_64 or aarch64.
std::string machine_architecture();

}  // namespace platform
