#pragma once

// Which of the maker's applications hearthframe is running in.

#include <filesystem>
#include <optional>
#include <string>

#include "hearthframe/src/http.h"

namespace hearthframe {

struct AppIdentity {
  std::string id;    ///< In lower case.
  std::string name;  ///< As shown to the user.
  std::string version;
  std::string data_id;  ///< The name of the folder that holds the application's own data.
  HttpHook http = nullptr;
  /// The program file that the user starts, which an update replaces and which serves MCP; empty for
  /// the one running.
  std::filesystem::path program;
};

/// Call before any other thread starts. The first call wins; later ones change nothing.
void register_app(AppIdentity identity);

/// Null until an application is registered.
const AppIdentity* registered_app();

/// The registered application's program, else the one running; none when neither is known.
std::optional<std::filesystem::path> started_program();

/// Forgets the registered application. For tests.
void unregister_app();

}  // namespace hearthframe
