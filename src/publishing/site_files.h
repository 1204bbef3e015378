#pragma once

// Whether a site's own files can be gone by. Where its settings or its plan exist but cannot be read, the
// defaults in their place would look for its posts in other folders, file new ones there, know no schedule
// and run none of its commands: nothing of such a site may be written, moved, published or scheduled.

#include "base/result.h"
#include "src/site/project_config.h"
#include "src/site/site_settings.h"

namespace inkharbour {

/// Fails, naming the file, when the site's settings or its plan exist but cannot be read; or, unless
/// `generator_unknown_allowed`, when the site is of a generator Inkharbour does not know and its settings
/// name none (see unknown_generator): the default folders would be ones that generator never reads.
Result<> check_site_files(const Path& site, bool generator_unknown_allowed = false);
/// Why Inkharbour writes nothing into this site: its generator is one it does not know, and no generator
/// or folders were chosen in its settings.
std::optional<std::string> unknown_generator_problem(const Path& site);

/// The settings for an operation that writes posts, moves or schedules them, or runs the site's commands:
/// load_project_config, but failing as check_site_files does instead of giving the defaults. Saving the text
/// of a post that is open into its own file needs neither, and goes on.
Result<ProjectConfig> checked_project_config(const Path& site);

}  // namespace inkharbour
