#pragma once

#include <string_view>

#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// Where the drafts of a generator that would build them wait, each blog folder's at its own place below.
inline constexpr std::string_view kDraftsApartFolder = ".inkharbour/drafts";

/// English alone, in the program's own layout.
ContentPaths default_content_paths();

/// The address template that a generator's sites usually have, which earlier versions wrote into the
/// settings of each; empty for the program's own layout.
std::string_view stock_post_url(Preset preset);

/// Whether Inkharbour knows how the generator makes a post's address (not Next.js's code, nor a folder's).
bool knows_generator_routes(std::optional<Preset> preset);

enum class ContentFolders { search, keep };

/// Resets every setting that depends on the generator, looking into the site for its post folders,
/// its languages and the form of its posts. The other settings are not touched.
void apply_preset_defaults(ProjectConfig& config, Preset preset, const platform::Path& site,
                           ContentFolders folders = ContentFolders::search);

}  // namespace inkharbour
