#pragma once

// What has to follow when a site's language gets another code.

#include <string>

#include "base/result.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// The network posts' folders, the plan and the record of cross-posted copies all go by the code, and
/// would be lost from sight under the old one. Nothing is overwritten; an error names what stayed behind.
Result<> carry_over_language(const ProjectConfig& config, const Path& site, const std::string& old_code,
                             const std::string& new_code);

}  // namespace inkharbour
