#pragma once

// Moving a site's drafts out of the folder its generator builds. Astro, Eleventy, a Next.js blog and a
// plain folder build every post of their folder whatever its draft flag says, yet earlier versions set
// such sites up with their drafts flagged among the posts; the user may keep that, and is told.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/paths.h"
#include "src/site/project_config.h"

namespace inkharbour {

/// Whether the site's drafts lie flagged in a folder that its generator builds whole.
bool drafts_reach_build(const ProjectConfig& config);
/// The sentence that says so and how to keep them apart; none where they don't.
std::optional<std::string> drafts_in_build_notice(const ProjectConfig& config);

struct DraftsMovedApart {
  std::vector<std::string> moved;  ///< lang/filename of each draft moved, with its teasers.
  std::vector<std::string> left;   ///< Below the site: drafts in a folder of their own, which refuse the move.
};
/// Moves the flagged drafts of each language's blog folder, with their teasers, into .inkharbour/drafts/ at
/// the blog folder's place, as one move the site's records can finish, then stores that drafts wait there.
/// Fails, moving nothing and naming them, where a draft lies in a folder of its own.
Result<DraftsMovedApart> keep_drafts_apart(const platform::Path& site);
/// "Moved 2 drafts out of the built folder, to .inkharbour/drafts/.", for the user.
std::string describe_drafts_moved(const DraftsMovedApart& moved);

}  // namespace inkharbour
