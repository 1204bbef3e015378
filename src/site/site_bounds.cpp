/*
 * Decides which folders can be a site and which paths lie inside one. site_enclosure gathers the
 * site folder and those its settings name, and inside_site tests a path against them. join_in_site
 * only works out where a relative address leads, without asking the enclosure.
 */
#include "src/site/site_bounds.h"

#include <fmt/core.h>

#include "platform/environment.h"
#include "src/site/post_addresses.h"
#include "src/site/site_folders.h"

namespace inkharbour {

// An empty path stays empty instead of being resolved.
Path site_folder_path(const Path& folder) { return folder.empty() ? folder : platform::real_path(folder); }

Result<> check_site_folder(const Path& folder) {
  const Path real = platform::real_path(folder);
  // The message shows the folder as it was given, though the tests use its real path, so a link to
  // the home folder is refused too.
  const auto why = [&](std::string_view what) {
    return fail(fmt::format("{} is {}, which can't be a site: choose the site's own folder",
                            platform::path_text(folder), what));
  };
  if (real == real.root_path()) return why("the file system's root");
  const auto home = platform::home_folder();
  if (home && real == platform::real_path(*home)) return why("your home folder");
  return {};
}

platform::Enclosure site_enclosure(const ProjectConfig& config, const Path& site) {
  std::vector<Path> folders{site};
  if (config.content_paths) {
    for (const auto& [lang, paths] : config.content_paths->langs) {
      const auto [queue, blog] = language_folders(config, site, lang);
      folders.insert(folders.end(), {queue, blog});
    }
  }
  if (!config.linkedin_dir.empty()) {
    for (const Network network : kNetworks) {
      // A network's folder is the one that holds a folder per language.
      folders.push_back(network_folders(config, site, network, "en").queue.parent_path().parent_path());
    }
  }
  folders.push_back(platform::join_inside(site, site_images_location(config, site).folder));
  return platform::Enclosure(folders);
}

std::optional<Path> join_in_site(const Path& site, const Path& folder, std::string_view relative) {
  const auto below = platform::relative_to(site, folder);
  if (site.empty() || !below) return std::nullopt;
  // Joined from the site, not the folder: in /s/blog, "../../a.png" becomes "blog/../../a.png" and
  // stops at /s/a.png.
  return platform::join_inside(site, platform::path_text(*below) + "/" + std::string(relative));
}

Result<Path> inside_site(const platform::Enclosure& enclosure, Path path) {
  if (enclosure.holds(path)) return path;
  return fail(fmt::format("{} leads out of the site, through a link", platform::path_text(path)));
}

// Gathers the folders anew at each call; for many paths, build the enclosure once and use the
// overload above.
Result<Path> inside_site(const ProjectConfig& config, const Path& site, Path path) {
  return inside_site(site_enclosure(config, site), std::move(path));
}

}  // namespace inkharbour
