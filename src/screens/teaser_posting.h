#pragma once

// Posting a short text on Bluesky or Mastodon from a preview.

#include <string>
#include <vector>

#include "src/crosspost/social.h"
#include "src/screens/app_state.h"
#include "src/screens/writing_tasks.h"

namespace inkharbour {

/// The targets whose account is set up, in the order of their buttons.
std::vector<TeaserTarget> offered_teaser_targets(const Accounts& accounts);

/// For a button's handler. Holds `busy` true until the outcome is in `status`, and does nothing while it
/// is true already. The posting outlasts the screen: see spawn_lasting.
void start_posting_teaser(const Workspace& workspace, std::string text, TeaserTarget target,
                          const WritingCells& cells);

}  // namespace inkharbour
