#pragma once

// What the settings window edits. Its fields write only these cells; save_settings alone writes files.

#include <string>
#include <vector>

#include "src/screens/app_state.h"

namespace inkharbour {

/// What the site's fields hold, as texts: for telling what the user changed.
struct SiteFieldValues {
  std::string site_name, site_url, author, default_tags, system_prompt, preset, publish_command,
      deploy_command;
  bool deploy_after_publish = false;
  std::string post_url, images_dir, images_url, language;
  bool blog = false;
  std::vector<std::string> hidden_networks;

  bool operator==(const SiteFieldValues&) const = default;
};

struct SettingsForm {
  // As the window found them when it opened.
  Path site_folder;
  Result<> site_file_readable;  ///< If not, the site's cells below hold mere defaults.
  bool single_language = false;
  /// The site's address as its generator's configuration names it, and the file that does.
  std::string generator_site_url;
  std::string generator_site_url_file;
  bool generator_routes = false;  ///< Whether an empty template means the generator's own addresses.

  // The user's settings.
  webui::Signal<std::string> region;
  webui::Signal<Accounts> accounts;

  // The site's, as typed.
  webui::Signal<std::string> site_name;
  webui::Signal<std::string> site_url;
  webui::Signal<std::string> author;
  webui::Signal<std::string> default_tags;
  webui::Signal<std::string> system_prompt;
  webui::Signal<std::string> preset;  ///< Empty while no generator is recognised.
  webui::Signal<std::string> publish_command;
  webui::Signal<std::string> deploy_command;
  webui::Signal<bool> deploy_after_publish;
  webui::Signal<std::string> post_url;
  webui::Signal<std::string> images_dir;
  webui::Signal<std::string> images_url;
  webui::Signal<std::string> language;
  webui::Signal<bool> blog;
  webui::Signal<std::vector<std::string>> hidden_networks;

  /// Offered where the site's drafts lie flagged in a folder its generator builds whole (drafts_reach_build).
  webui::Signal<bool> drafts_apart_offered;
  webui::Signal<bool> keep_drafts_apart;
  webui::Signal<std::string> drafts_moved;  ///< What the last save moved, for the user.

  webui::Signal<std::string> first_language;  ///< The stored code that `language` would replace.
  webui::Signal<std::string> folders_summary;

  // What the fields held when the window opened or last saved. A save changes only the fields that
  // differ from these, in the files as they are then: the rest may have been changed by someone else.
  webui::Signal<SiteFieldValues> site_as_found;
  webui::Signal<std::string> region_as_found;
  webui::Signal<Accounts> accounts_as_found;
};

/// The form filled with the user's settings and those of the open site.
SettingsForm load_settings_form(const AppConfig& config);

/// Chooses a generator, and shows its defaults in the fields that depend on it.
void on_generator_change(const SettingsForm& form, const std::string& preset_id);

/// Saves the user's settings and the site's, and reloads the posts. Gives what went wrong: trouble with
/// one of the two files does not hold back the other.
std::vector<std::string> save_settings(const AppState& app, const SettingsForm& form);

}  // namespace inkharbour
