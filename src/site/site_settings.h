#pragma once

// A site's settings file. Nothing is cached: whoever needs the settings loads them.

#include <functional>
#include <string>

#include "base/result.h"
#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

using platform::Path;

/// inkharbour.yaml, or the former vellum-quire.yaml when only that exists.
Path project_config_path(const Path& site);
/// The defaults, named after the folder.
ProjectConfig default_project_config(const Path& site);

/// Never fails: a file that is missing or unusable gives the defaults. While the settings name no
/// generator, one is looked for; its defaults are then filled in and written back, once.
ProjectConfig load_project_config(const Path& site);
/// Fails, naming the file, when it exists but cannot be used. The defaults that load_project_config then
/// gives may look for the posts in the wrong folders, so a post not found must not be taken for deleted.
Result<> check_project_config(const Path& site);

/// Errors name the file. One that exists but cannot be read or parsed is left as it is.
Result<> save_project_config(const ProjectConfig& config, const Path& site);
/// Reads the settings again, changes and saves them, all under the site's settings lock, so that what
/// another process changed meanwhile stays. Gives them as saved.
Result<ProjectConfig> update_project_config(const Path& site,
                                            const std::function<void(ProjectConfig&)>& change);

/// Makes the folder a site that keeps social posts only, unless it already has settings.
Result<> create_site_config(const Path& folder);

/// The site's name for lists and messages, else its folder's. Writes nothing.
std::string read_site_name(const Path& site);

}  // namespace inkharbour
