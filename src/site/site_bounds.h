#pragma once

// What lies inside a site. Links are followed: a post, a folder or a picture is inside when its real
// path is, so that no link in a site leads a read or a write out of it.

#include <optional>
#include <string_view>

#include "base/result.h"
#include "platform/files.h"
#include "src/site/project_config.h"

namespace inkharbour {

using platform::Path;

/// The name of a site folder wherever one comes in (the window, a tool call, publish-due, stored
/// settings): its real path, so that a site reached by a link or by ".." is the same site.
Path site_folder_path(const Path& folder);

/// Fails, saying why, for a folder that cannot be a site: the file system's root and the user's home
/// folder hold far more than a site, and its settings, plan and posts would be filed among everything else.
Result<> check_site_folder(const Path& folder);

/// The site's real folder and the real folders that its settings name, which may be links the user
/// made on purpose: each language's queue and blog folder, the images folder and the network posts'
/// folders.
platform::Enclosure site_enclosure(const ProjectConfig& config, const Path& site);

/// Where an address that a post writes relative to its `folder` leads, with ".." going no higher than the
/// site, as an address from the site's root does; none for a folder outside the site.
std::optional<Path> join_in_site(const Path& site, const Path& folder, std::string_view relative);

/// `path` when it lies inside; otherwise an error that says it leads out of the site.
Result<Path> inside_site(const platform::Enclosure& enclosure, Path path);
Result<Path> inside_site(const ProjectConfig& config, const Path& site, Path path);

}  // namespace inkharbour
