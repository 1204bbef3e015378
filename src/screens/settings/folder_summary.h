#pragma once

#include <string>

#include "src/site/project_config.h"

namespace inkharbour {

/// Tells the user where the site's posts are looked for, language by language.
std::string posts_folder_summary(const ProjectConfig& config);

}  // namespace inkharbour
