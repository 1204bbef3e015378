#pragma once

// The user's own settings, kept in config.json. Only the window saves them.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/keyring.h"
#include "platform/paths.h"
#include "src/site/accounts.h"

namespace inkharbour {

/// The model provider. There is only one, the zuro gateway.
struct LlmProvider {
  std::string region = "china";

  bool operator==(const LlmProvider&) const = default;
};

/// Site folders are kept and compared as the texts they were given as.
struct AppConfig {
  std::optional<std::string> project_path;  ///< The open site.
  LlmProvider provider;
  Accounts crosspost;
  std::vector<std::string> recent_projects;  ///< Most recent first.
  std::optional<double> left_panel_width;
  std::optional<std::string> last_tab;

  /// By account key, the stored tokens that the load could not restore. Their fields read as empty,
  /// and a save keeps the tokens for as long as the fields stay empty.
  std::map<std::string, std::string, std::less<>> unrestored_secrets;
  /// Set when these are the defaults because the file was unusable. Such a record is never saved: it
  /// would wipe out the user's settings the moment they had mended the file.
  bool load_failed = false;

  bool operator==(const AppConfig&) const = default;
};

platform::Path app_config_path();
/// Where the program keeps files of its own on this computer. Fails for a user without a home.
Result<platform::Path> app_data_folder();

/// Never fails: a file that is missing or unusable gives the defaults. Allow the prompt only where
/// the accounts are needed and someone is there to answer it, as when the window starts.
AppConfig load_app_config(platform::KeyringPrompt prompt = platform::KeyringPrompt::never);
/// The same with the accounts' secrets left unrestored, as a save keeps them: for what needs the sites
/// and the region only, so that no keyring is asked.
AppConfig load_app_config_without_secrets();
/// Fails, naming the file, when it exists but cannot be read or parsed.
Result<> check_app_config();
/// Errors name the file. One that exists but cannot be read or parsed is left as it is.
Result<> save_app_config(const AppConfig& config);
/// Reads the settings again, changes and saves them, all under a lock beside the file, so that two
/// windows that change them at once both have their way. Gives them as saved.
Result<AppConfig> update_app_config(const std::function<void(AppConfig&)>& change);

// These work on the record in memory; the caller saves it.

/// Sets in `config` the accounts' fields in which `typed` differs from `found`, what a form showed:
/// the others keep what `config` holds, which another window may have changed meanwhile.
void apply_account_changes(AppConfig& config, const Accounts& found, const Accounts& typed);

/// Makes the folder the open site and the first of the recent ones.
void remember_recent_project(AppConfig& config, std::string folder);
/// When the folder was the open site, the next known one opens in its place, or none.
void forget_recent_project(AppConfig& config, std::string folder);
/// The open site and the recent ones, each once and by its real path, as far as their folders exist and
/// can be sites.
std::vector<std::string> known_projects(const AppConfig& config);

}  // namespace inkharbour
