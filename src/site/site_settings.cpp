#include "src/site/site_settings.h"

#include <fmt/format.h>

#include "base/json.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/yaml.h"
#include "platform/file_versions.h"
#include "platform/files.h"
#include "src/site/generator_settings.h"
#include "src/site/preset_defaults.h"
#include "src/site/site_detection.h"
#include "src/site/site_folders.h"

namespace inkharbour {
namespace {

/// An assistant's server and the window read the settings of the same few sites at every call.
constexpr size_t kSitesRemembered = 16;

/// None when there is no such file. Parsed once per version of the file.
Result<std::optional<ProjectConfig>> read_settings_file(const Path& path) {
  static platform::FileMemo<Result<std::optional<ProjectConfig>>> settings(kSitesRemembered);
  return *settings.get(path, [&]() -> Result<std::optional<ProjectConfig>> {
    const auto text = TRY(platform::read_text_if_exists(path));
    if (!text) return std::nullopt;
    return TRY(parse_project_config_yaml(*text));
  });
}

/// Read as plain YAML, so that a mistake in another setting does not cost the site its name.
Result<std::string> stored_site_name(const Path& site) {
  static platform::FileMemo<Result<std::string>> names(kSitesRemembered);
  const Path path = project_config_path(site);
  return *names.get(path, [&]() -> Result<std::string> {
    const auto text = TRY(platform::read_text(path));
    auto document = TRY(base::parse_yaml(text));
    const auto settings = TRY(base::yaml_to_json(std::move(document)));
    return std::string(base::trim(base::text_member(settings, "site_name").value_or("")));
  });
}

std::string folder_name(const Path& folder) { return base::lossy_utf8(platform::file_name_of(folder)); }

/// The stored settings, else the defaults; with a generator's defaults filled in while they name none.
ProjectConfig with_generator(const Result<std::optional<ProjectConfig>>& stored, const Path& site,
                             bool& recognised) {
  recognised = false;
  auto config = stored && *stored ? **stored : default_project_config(site);
  if (config.preset) return config;
  if (config.content_paths) {
    apply_preset_defaults(config, Preset::inkharbour, site, ContentFolders::keep);
  } else if (const auto preset = detect_preset(site)) {
    apply_preset_defaults(config, *preset, site);
  } else {
    return config;
  }
  recognised = true;
  return config;
}

/// Held while the settings are read and written back.
Result<platform::FileLock> lock_project_config(const Path& site) {
  const Path file = inkharbour_folder(site) / "settings.lock";
  return with_context(platform::lock_file(file), platform::path_text(file));
}

}  // namespace

Path project_config_path(const Path& site) {
  Path current = site / "inkharbour.yaml";
  if (platform::path_exists(current)) return current;
  Path former = site / "vellum-quire.yaml";
  return platform::path_exists(former) ? former : current;
}

ProjectConfig default_project_config(const Path& site) { return {.site_name = folder_name(site)}; }

namespace {

/// Settings that an earlier version wrote name the folder that the generator's sites usually have. Where
/// the site's configuration declares another, and the one named holds nothing, the declared one is meant;
/// where both hold posts, Inkharbour can't tell and says so.
void follow_declared_posts_folder(ProjectConfig& config, const Path& site) {
  const auto& declared = config.generator.posts_folder;
  if (declared.empty() || !config.content_paths) return;
  for (auto& [code, paths] : config.content_paths->langs) {
    const auto blog = std::string(base::trim(paths.blog, "/"));
    if (blog == declared) continue;
    if (platform::is_folder(site / blog)) {
      // A folder within the declared one is read with it.
      if (blog.starts_with(declared + "/")) continue;
      config.generator.posts_folder_problem = fmt::format(
          "The site's configuration reads its posts from {}, not from {}, where the content_paths of {} have "
          "them: name {} there",
          declared, blog, platform::file_name_of(project_config_path(site)), declared);
      continue;
    }
    if (paths.queue == paths.blog) paths.queue = declared;
    paths.blog = declared;
  }
}

void take_generator_settings(ProjectConfig& config, const Path& site) {
  if (!config.preset) return;
  config.generator = read_generator_settings(site, *config.preset);
  follow_declared_posts_folder(config, site);
}

/// The stored settings, with the generator's defaults filled in and written back the first time.
ProjectConfig stored_or_recognised(const Path& site) {
  const auto path = project_config_path(site);
  const auto stored = read_settings_file(path);
  bool recognised = false;
  auto config = with_generator(stored, site, recognised);
  if (!recognised || !stored) return config;

  // Where this fails, the next load merely has to recognise the generator again. Under the lock and on
  // the file as it is then, so that a change another process made since the read above stays.
  const auto lock = lock_project_config(site);
  if (!lock) return config;
  const auto now = read_settings_file(path);
  if (!now) return config;
  config = with_generator(now, site, recognised);
  if (recognised) std::ignore = save_project_config(config, site);
  return config;
}

}  // namespace

ProjectConfig load_project_config(const Path& site) {
  auto config = stored_or_recognised(site);
  take_generator_settings(config, site);
  return config;
}

Result<> check_project_config(const Path& site) {
  const auto path = project_config_path(site);
  TRY(with_context(read_settings_file(path), platform::path_text(path) + " can't be read"));
  return {};
}

Result<> save_project_config(const ProjectConfig& config, const Path& site) {
  const auto path = project_config_path(site);
  const auto name = platform::path_text(path);
  TRY(with_context(read_settings_file(path), name + " can't be read, so it was left as it is"));
  return with_context(platform::write_file(path, write_project_config_yaml(config)),
                      "couldn't write " + name);
}

Result<ProjectConfig> update_project_config(const Path& site,
                                            const std::function<void(ProjectConfig&)>& change) {
  const auto lock = TRY(lock_project_config(site));
  const auto path = project_config_path(site);
  const auto stored = read_settings_file(path);
  TRY(with_context(stored, platform::path_text(path) + " can't be read, so it was left as it is"));
  bool recognised = false;
  ProjectConfig config = with_generator(stored, site, recognised);
  change(config);
  TRY(save_project_config(config, site));
  take_generator_settings(config, site);
  return config;
}

Result<> create_site_config(const Path& folder) {
  TRY(platform::create_folders(folder));
  const auto path = project_config_path(folder);
  if (platform::path_exists(path)) return {};

  auto config = default_project_config(folder);
  config.content_paths = default_content_paths();
  config.linkedin_dir = "linkedin";
  config.blog = false;
  config.preset = Preset::inkharbour;
  return with_context(platform::write_file(path, write_project_config_yaml(config)), platform::path_text(path));
}

std::string read_site_name(const Path& site) {
  auto name = stored_site_name(site).value_or("");
  if (name.empty()) name = folder_name(site);
  return name.empty() ? platform::path_text(site) : name;
}

}  // namespace inkharbour
