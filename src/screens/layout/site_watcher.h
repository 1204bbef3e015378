#pragma once

#include "src/screens/app_state.h"
#include "webui/task.h"

namespace inkharbour {

/// The site watcher. Every two seconds, for as long as its owner lives, it reloads the open site's posts
/// if their files or its settings changed (and checks those files again), takes the hand-offs that other
/// applications left, and mirrors changed posts into the media library.
webui::Task<> open_post_from_handoff_task(Workspace workspace);

/// Reads whether the open site's settings and plan can be read, into `site_problem`.
void check_open_site_files(const Workspace& workspace);

}  // namespace inkharbour
