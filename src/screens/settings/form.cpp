/*
 * Carries settings from the files into the form's cells and back. Loading fills each cell and
 * keeps a second copy of the values as the baseline; saving compares the cells with that baseline
 * and applies just the differences to the settings as the file holds them at that moment. The
 * user's settings are saved first, then the site's, and each baseline moves on only after its own
 * write has succeeded. Follow-up work on the site, such as a new language code or moved drafts,
 * comes after the write, and the posts are reloaded last.
 */
#include "src/screens/settings/form.h"

#include <algorithm>

#include "base/text.h"
#include "src/crosspost/language_change.h"
#include "src/publishing/drafts_apart.h"
#include "src/screens/open_site.h"
#include "src/screens/settings/folder_summary.h"
#include "src/site/generator_routes.h"
#include "src/site/post_addresses.h"
#include "src/site/preset_defaults.h"
#include "src/site/site_settings.h"

namespace inkharbour {
namespace {

using webui::Signal;

std::string trimmed(const std::string& text) { return std::string(base::trim(text)); }

SiteFieldValues typed_values(const SettingsForm& form) {
  return {.site_name = form.site_name.peek(),
          .site_url = form.site_url.peek(),
          .author = form.author.peek(),
          .default_tags = form.default_tags.peek(),
          .system_prompt = form.system_prompt.peek(),
          .preset = form.preset.peek(),
          .publish_command = form.publish_command.peek(),
          .deploy_command = form.deploy_command.peek(),
          .deploy_after_publish = form.deploy_after_publish.peek(),
          .post_url = form.post_url.peek(),
          .images_dir = form.images_dir.peek(),
          .images_url = form.images_url.peek(),
          .language = form.language.peek(),
          .blog = form.blog.peek(),
          .hidden_networks = form.hidden_networks.peek()};
}

/// The generator's usual place is not stored, so that it follows a later change of generator.
void apply_images(ProjectConfig& settings, const SiteFieldValues& typed, const Path& site) {
  // The stored location is cleared before the comparison, so that site_images_location answers
  // without it. If the typed place equals that answer, both settings stay empty; otherwise the
  // typed one is stored.
  const ImagesLocation location{trimmed(typed.images_dir), trimmed(typed.images_url)};
  settings.images_dir.clear();
  settings.images_url.clear();
  if (location == site_images_location(settings, site)) return;
  settings.images_dir = location.folder;
  settings.images_url = location.url_prefix;
}

/// The tabs shown or hidden since, each on its own: a hidden name this program does not know stays.
void apply_hidden_networks(std::vector<std::string>& hidden, const std::vector<std::string>& found,
                           const std::vector<std::string>& typed) {
  const auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
  };
  // Works on the file's present list. With a and b found, b and c typed, and a, b and x in the
  // file, a is erased, c is added, and x stays because the form never held it: the result is b, x,
  // c.
  std::erase_if(hidden, [&](const std::string& name) { return has(found, name) && !has(typed, name); });
  for (const auto& name : typed) {
    if (!has(found, name) && !has(hidden, name)) hidden.push_back(name);
  }
}

/// All of the changed fields but the language. What was typed wins over a new generator's defaults.
void apply_changes(ProjectConfig& settings, const SiteFieldValues& found, const SiteFieldValues& typed,
                   const Path& site) {
  // The generator's defaults go in before any typed field, or they would overwrite what was typed.
  // They are skipped when the id isn't recognised, and when the file already names this generator,
  // so that its settings aren't reset.
  const auto preset = parse_preset_name(typed.preset);
  if (typed.preset != found.preset && preset && preset != settings.preset)
    apply_preset_defaults(settings, *preset, site);

  // The raw texts are compared but the trimmed one is stored. A field the user left alone keeps
  // whatever the file holds now, even if that has changed since the form was loaded.
  const auto text = [&](std::string SiteFieldValues::*field, std::string& setting) {
    if (typed.*field != found.*field) setting = trimmed(typed.*field);
  };
  text(&SiteFieldValues::site_name, settings.site_name);
  text(&SiteFieldValues::site_url, settings.site_url);
  text(&SiteFieldValues::author, settings.author);
  text(&SiteFieldValues::system_prompt, settings.system_prompt);
  text(&SiteFieldValues::publish_command, settings.publish_command);
  text(&SiteFieldValues::deploy_command, settings.deploy_command);
  text(&SiteFieldValues::post_url, settings.post_url);
  if (typed.default_tags != found.default_tags) settings.default_tags = base::split_comma_list(typed.default_tags);
  if (typed.deploy_after_publish != found.deploy_after_publish)
    settings.deploy_after_publish = typed.deploy_after_publish;
  if (typed.blog != found.blog) settings.blog = typed.blog;
  apply_hidden_networks(settings.hidden_networks, found.hidden_networks, typed.hidden_networks);
  if (typed.images_dir != found.images_dir || typed.images_url != found.images_url)
    apply_images(settings, typed, site);
}

/// Gives the new code when the site's only language has got one.
std::optional<std::string> apply_language(ProjectConfig& settings, const SettingsForm& form,
                                          const SiteFieldValues& found, const SiteFieldValues& typed) {
  const std::string& old_code = form.first_language.peek();
  // The file is checked again, not just the form: if its languages are no longer exactly the one
  // the form knew, the typed code has nothing certain to replace and the file's languages stay.
  if (typed.language == found.language || !form.single_language ||
      site_languages(settings.content_paths) != std::vector{old_code})
    return std::nullopt;
  rename_site_language(settings.content_paths, old_code, typed.language);
  // Read back after the renaming, since the resulting code decides whether anything has to follow,
  // not the typed text.
  const std::string new_code = site_languages(settings.content_paths).front();
  return new_code != old_code ? std::optional(new_code) : std::nullopt;
}

Result<> save_site_settings(const AppState& app, const SettingsForm& form) {
  const Path& site = form.site_folder;
  // Even if the file has been mended since: the form would put its defaults over the site's real settings.
  TRY(with_context(form.site_file_readable, "mend the site's settings file, then open the settings again"));

  const SiteFieldValues found = form.site_as_found.peek();
  const SiteFieldValues typed = typed_values(form);
  ProjectConfig stored;
  std::optional<std::string> new_code;
  const ProjectConfig settings = TRY(update_project_config(site, [&](ProjectConfig& settings) {
    // Kept from before the changes, to tell further down whether the folders have become
    // different.
    stored = settings;
    apply_changes(settings, found, typed, site);
    new_code = apply_language(settings, form, found, typed);
  }));
  // Reached only when the write succeeded. After a failure the old baseline remains, so the next
  // save still sees the same fields as changed.
  form.site_as_found.set(typed);

  // From here on the settings are written, so a failure is held in a variable and not returned at
  // once: the summary and the posts must be brought up to date either way.
  Result<> carried_over;
  if (new_code) {
    carried_over = carry_over_language(settings, site, form.first_language.peek(), *new_code);
    form.first_language.set(*new_code);
  }
  Result<> drafts_moved;
  if (form.drafts_apart_offered.peek() && form.keep_drafts_apart.peek()) {
    if (auto moved = keep_drafts_apart(site)) {
      form.drafts_moved.set(describe_drafts_moved(*moved));
      // The offer ends with a successful move, so a later save doesn't repeat it. After a failure
      // it stands, and the next save tries again.
      form.drafts_apart_offered.set(false);
    } else {
      drafts_moved = with_context(Result<>(std::unexpected(moved.error())), "the drafts stay where they are");
    }
  }
  // Loaded anew because `settings` dates from before the drafts were moved.
  const ProjectConfig now = load_project_config(site);
  form.folders_summary.set(posts_folder_summary(now));
  // A selected post would go on naming a language or folder that the site no longer has.
  if (now.content_paths != stored.content_paths || settings.linkedin_dir != stored.linkedin_dir) {
    start_afresh(app);
  } else {
    reload_posts(app);
  }
  TRY(drafts_moved);
  return with_context(carried_over, "the language has its new code, but not everything could follow");
}

}  // namespace

SettingsForm load_settings_form(const AppConfig& config) {
  // With no site open the folder is empty, which save_settings takes as the sign to leave the
  // site's part out.
  const Path site = config.project_path.value_or("");
  const ProjectConfig settings = load_project_config(site);
  const auto languages = site_languages(settings.content_paths);
  const ImagesLocation images = site_images_location(settings, site);
  // These values fill both the cells and site_as_found, so an untouched form compares equal and
  // changes nothing. They must therefore be in the form that the fields show, such as the tags a
  // and b as the text "a, b", which a save splits again.
  const SiteFieldValues found{
      .site_name = settings.site_name,
      .site_url = settings.site_url,
      .author = settings.author,
      .default_tags = base::join(settings.default_tags, ", "),
      .system_prompt = settings.system_prompt,
      .preset = std::string(settings.preset ? kPresetIds[*settings.preset] : ""),
      .publish_command = settings.publish_command,
      .deploy_command = settings.deploy_command,
      .deploy_after_publish = settings.deploy_after_publish,
      // The template an earlier version wrote is the generator's usual one, which its own routes replace.
      .post_url = reads_generator_routes(settings) && follows_generator_routes(settings)
                      ? std::string()
                      : settings.post_url,
      .images_dir = images.folder,
      .images_url = images.url_prefix,
      .language = languages.front(),
      .blog = settings.blog,
      .hidden_networks = settings.hidden_networks};
  return {.site_folder = site,
          .site_file_readable = check_project_config(site),
          .single_language = languages.size() == 1,
          .generator_site_url = settings.generator.site_url,
          .generator_site_url_file = settings.generator.site_url_file,
          .generator_routes = reads_generator_routes(settings),
          .region = Signal(config.provider.region),
          .accounts = Signal(config.crosspost),
          .site_name = Signal(found.site_name),
          .site_url = Signal(found.site_url),
          .author = Signal(found.author),
          .default_tags = Signal(found.default_tags),
          .system_prompt = Signal(found.system_prompt),
          .preset = Signal(found.preset),
          .publish_command = Signal(found.publish_command),
          .deploy_command = Signal(found.deploy_command),
          .deploy_after_publish = Signal(found.deploy_after_publish),
          .post_url = Signal(found.post_url),
          .images_dir = Signal(found.images_dir),
          .images_url = Signal(found.images_url),
          .language = Signal(found.language),
          .blog = Signal(found.blog),
          .hidden_networks = Signal(found.hidden_networks),
          .drafts_apart_offered = Signal(drafts_reach_build(settings)),
          .keep_drafts_apart = Signal(false),
          .drafts_moved = Signal(std::string()),
          .first_language = Signal(languages.front()),
          .folders_summary = Signal(posts_folder_summary(settings)),
          .site_as_found = Signal(found),
          .region_as_found = Signal(config.provider.region),
          .accounts_as_found = Signal(config.crosspost)};
}

void on_generator_change(const SettingsForm& form, const std::string& preset_id) {
  form.preset.set(preset_id);
  const auto preset = parse_preset_name(preset_id);
  if (!preset) return;

  // The defaults are tried on a copy of the stored settings and only shown: no file changes until
  // the user saves. Text typed in the publish command and post address fields is replaced.
  ProjectConfig settings = load_project_config(form.site_folder);
  apply_preset_defaults(settings, *preset, form.site_folder);
  form.publish_command.set(settings.publish_command);
  form.post_url.set(settings.post_url);
  form.folders_summary.set(posts_folder_summary(settings));
  // A folder that the settings name themselves outlasts the change of generator, so the image
  // fields move only when there is none.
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

  // Taken once, so that what is written and what becomes the baseline are the same values.
  const std::string region = form.region.peek();
  const Accounts accounts = form.accounts.peek();
  change_app_config(app, [&](AppConfig& config) {
    if (region != form.region_as_found.peek()) config.provider.region = region;
    apply_account_changes(config, form.accounts_as_found.peek(), accounts);
  });
  // Must come before take_problem, which empties save_error and would make a failed save look like
  // a good one.
  if (app.save_error.peek().empty()) {
    form.region_as_found.set(region);
    form.accounts_as_found.set(accounts);
  }
  take_problem();
  if (!form.site_folder.empty()) report_save(app, save_site_settings(app, form));
  take_problem();
  return problems;
}

}  // namespace inkharbour
