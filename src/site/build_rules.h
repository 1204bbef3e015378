#pragma once

// What a site's generator is told to leave out of its build. Jekyll copies every file at the top of the
// site into the built one, inkharbour.yaml among them (the writing brief, the publish and deploy
// commands); Eleventy, whose input is the site's own folder unless its settings name another, builds
// .inkharbour/ (the network drafts, the teasers) into pages. Each generator's own way says so: Jekyll's
// `exclude`, Eleventy's .eleventyignore. The settings file stays where every mode looks for it.

#include <string>
#include <vector>

#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

using platform::Path;

/// Adds to the generator's settings what is missing, and says what it added, or why it could not: one
/// sentence each, none when all was there. A settings file of the generator's that cannot be read, or
/// whose change would not read back as meant, is left as it is.
std::vector<std::string> keep_inkharbour_out_of_build(const Path& site, const ProjectConfig& config);

}  // namespace inkharbour
