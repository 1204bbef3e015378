#pragma once

// Bringing one of the open site's posts onto the screen.

#include <string_view>

#include "src/screens/app_state.h"

namespace inkharbour {

/// Shows the post in the blog tab's editor.
void open_blog_post(const Workspace& workspace, const Post& post);
/// Shows the post in its network's tab.
void open_network_post(const AppState& app, const NetworkPost& post);

/// Shows the post that is stored at `path` or, as publishing moves files, that has its name. False,
/// with nothing changed, when there is none.
bool select_post_by_path(const Workspace& workspace, std::string_view path);

/// The same for a post that the library or another application asks for: the user is told when it is not
/// here.
void open_library_post(const Workspace& workspace, std::string_view path);

/// Reads the posts again after the one at `path` was changed from outside its editor. The selection is a
/// copy, so where it is that post it is renewed: the editor would otherwise write the old text back.
void reload_changed_post(const AppState& app, const Path& path);

}  // namespace inkharbour
