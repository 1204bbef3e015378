#pragma once

// The window's side of having the model write: each task holds `busy` true while it runs and leaves its
// outcome in `status`. Whoever starts one has found the access key first (see model_access_for).

#include <string>

#include "src/api/writers.h"
#include "src/screens/app_state.h"
#include "webui/signal.h"
#include "webui/task.h"

namespace inkharbour {

struct WritingCells {
  webui::Signal<bool> busy;
  webui::Signal<std::string> status;
};

/// Has the model write a blog post, saves it as a new draft of `site`, reloads the window's posts and
/// calls `saved`.
webui::Task<> generate_post_task(Path site, ModelAccess access, BlogPostBrief post, WritingCells cells,
                                 AppState app, webui::Function<void()> saved = {});

/// Has the model translate a blog post into a new draft of `site` and reloads the window's posts.
webui::Task<> translate_post_task(Path site, ModelAccess access, Post post, std::string lang,
                                  WritingCells cells, AppState app);

/// Has the model write a network post into `text`. Saves nothing.
webui::Task<> write_caption_task(Path site, ModelAccess access, NetworkPostBrief post, WritingCells cells,
                                 webui::Signal<std::string> text);

}  // namespace inkharbour
