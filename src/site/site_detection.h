#pragma once

// Recognising a site's generator and languages from the files in its folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

using platform::Path;

/// The script that sites in the program's own layout run after a publish.
inline constexpr std::string_view kBlogDataScript = "scripts/generate-blog-data.js";
/// Where Hugo sites that split their settings into several files keep the ones for every environment.
inline constexpr std::string_view kHugoSettingsFolder = "config/_default";

/// None for a site of a generator that Inkharbour does not know (see unknown_generator).
std::optional<Preset> detect_preset(const Path& site);
/// The name of the generator whose own files the site has, where Inkharbour does not know where that
/// generator reads its posts: Hexo (whose _config.yml would pass for Jekyll's), Gatsby and the like.
std::optional<std::string_view> unknown_generator(const Path& site);

/// The languages below content/ that have a drafts folder or published posts.
ContentPaths detect_language_folders(const Path& site);
/// The subfolders named like a language code, sorted.
std::vector<std::string> list_language_subfolders(const Path& folder);
/// Judged by the folder's first post alone.
bool folder_has_front_matter_posts(const Path& folder);

}  // namespace inkharbour
