#include "src/screens/settings/form.h"

#include "base/text.h"
#include "src/site/language_change.h"
#include "src/posts/post_addresses.h"
#include "src/site/preset_defaults.h"
#include "src/screens/open_site.h"
#include "src/screens/settings/folder_summary.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using webui::Signal;

std::string trimmed(const Signal<std::string>& cell) { return std::string(base::trim(cell.peek())); }

/// The generator's usual place is not stored, so that it follows a later change of generator.
void apply_images(ProjectConfig& settings, const SettingsForm& form) {
  const ImagesLocation typed{trimmed(form.images_dir), trimmed(form.images_url)};
  settings.images_dir.clear();
  settings.images_url.clear();
  if (typed == site_images_location(settings, form.site_folder)) return;
  settings.images_dir = typed.folder;
  settings.images_url = typed.url_prefix;
}

/// All of the form but the language. What was typed wins over a new generator's defaults.
ProjectConfig with_form(ProjectConfig settings, const SettingsForm& form) {
  const auto preset = parse_preset_name(form.preset.peek());
  if (preset && preset != settings.preset) apply_preset_defaults(settings, *preset, form.site_folder);

  settings.site_name = trimmed(form.site_name);
  settings.site_url = trimmed(form.site_url);
  settings.author = trimmed(form.author);
  settings.default_tags = base::split_comma_list(form.default_tags.peek());
  settings.system_prompt = trimmed(form.system_prompt);
  settings.publish_command = trimmed(form.publish_command);
  settings.deploy_command = trimmed(form.deploy_command);
  settings.deploy_after_publish = form.deploy_after_publish.peek();
  settings.post_url = trimmed(form.post_url);
  settings.blog = form.blog.peek();
  settings.hidden_networks = form.hidden_networks.peek();
  apply_images(settings, form);
  return settings;
}

/// Gives the new code when the site's only language has got one.
std::optional<std::string> apply_language(ProjectConfig& settings, const SettingsForm& form) {
  const std::string& old_code = form.first_language.peek();
  if (!form.single_language || site_languages(settings.content_paths) != std::vector{old_code})
    return std::nullopt;
  rename_site_language(settings.content_paths, old_code, form.language.peek());
  const std::string new_code = site_languages(settings.content_paths).front();
  return new_code != old_code ? std::optional(new_code) : std::nullopt;
}

Result<> save_site_settings(const AppState& app, const SettingsForm& form) {
  const Path& site = form.site_folder;
  // Even if the file has been mended since: the form would put its defaults over the site's real settings.
  TRY(with_context(form.site_file_readable, "mend the site's settings file, then open the settings again"));

  const ProjectConfig stored = load_project_config(site);
  ProjectConfig settings = with_form(stored, form);
  const auto new_code = apply_language(settings, form);
  TRY(save_project_config(settings, site));
  form.folders_summary.set(posts_folder_summary(settings));

  Result<> carried_over;
  if (new_code) {
    carried_over = carry_over_language(settings, site, form.first_language.peek(), *new_code);
    form.first_language.set(*new_code);
  }
  // A selected post would go on naming a language or folder that the site no longer has.
  if (settings.content_paths != stored.content_paths || settings.linkedin_dir != stored.linkedin_dir) {
    start_afresh(app);
  } else {
    reload_posts(app);
  }
  return with_context(carried_over, "the language has its new code, but not everything could follow");
}

}  // namespace

SettingsForm load_settings_form(const AppConfig& config) {
  const Path site = config.project_path.value_or("");
  const ProjectConfig settings = load_project_config(site);
  const auto languages = site_languages(settings.content_paths);
  const ImagesLocation images = site_images_location(settings, site);
  return {.site_folder = site,
          .site_file_readable = check_project_config(site),
          .single_language = languages.size() == 1,
          .region = Signal(config.provider.region),
          .accounts = Signal(config.crosspost),
          .site_name = Signal(settings.site_name),
          .site_url = Signal(settings.site_url),
          .author = Signal(settings.author),
          .default_tags = Signal(base::join(settings.default_tags, ", ")),
          .system_prompt = Signal(settings.system_prompt),
          .preset = Signal(std::string(settings.preset ? kPresetIds[*settings.preset] : "")),
          .publish_command = Signal(settings.publish_command),
          .deploy_command = Signal(settings.deploy_command),
          .deploy_after_publish = Signal(settings.deploy_after_publish),
          .post_url = Signal(settings.post_url),
          .images_dir = Signal(images.folder),
          .images_url = Signal(images.url_prefix),
          .language = Signal(languages.front()),
          .blog = Signal(settings.blog),
          .hidden_networks = Signal(settings.hidden_networks),
          .first_language = Signal(languages.front()),
          .folders_summary = Signal(posts_folder_summary(settings))};
}

void on_generator_change(const SettingsForm& form, const std::string& preset_id) {
  form.preset.set(preset_id);
  const auto preset = parse_preset_name(preset_id);
  if (!preset) return;

  ProjectConfig settings = load_project_config(form.site_folder);
  apply_preset_defaults(settings, *preset, form.site_folder);
  form.publish_command.set(settings.publish_command);
  form.post_url.set(settings.post_url);
  form.folders_summary.set(posts_folder_summary(settings));
  if (settings.images_dir.empty()) {
    const ImagesLocation images = site_images_location(settings, form.site_folder);
    form.images_dir.set(images.folder);
    form.images_url.set(images.url_prefix);
  }
}

std::vector<std::string> save_settings(const AppState& app, const SettingsForm& form) {
  // The settings window shows these itself, since the app's banner could cover its Save button.
  std::vector<std::string> problems;
  const auto take_problem = [&] {
    if (!app.save_error.peek().empty()) problems.push_back(app.save_error.take());
  };

  change_app_config(app, [&](AppConfig& config) {
    config.provider.region = form.region.peek();
    config.crosspost = form.accounts.peek();
  });
  take_problem();
  if (!form.site_folder.empty()) report_save(app, save_site_settings(app, form));
  take_problem();
  return problems;
}

}  // namespace inkharbour
