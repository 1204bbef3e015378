#pragma once

// Which post the editor holds, and when it is written.

#include <functional>

#include "src/screens/app_state.h"

namespace inkharbour {

/// The edit step: changes the inputs, shows the result in `selected_post` and saves it after a pause.
void update_editor_field(const Workspace& workspace, const std::function<void(EditedPost&)>& change);

/// Writes the unsaved changes, if there are any. False when that failed, which the editor then shows.
bool save_editor_post(const Workspace& workspace);

/// Closes the open post and opens the selected one, unless they are the same or none is selected.
void switch_editor_post(const Workspace& workspace);

/// Brings the editor and `selected_post` up to date with the post's file and with `posts`.
void refresh_editor_post(const Workspace& workspace);

/// Saves the open post and lets go of it. Changes that can't be saved are kept in a copy, which the
/// notice names.
void close_editor_post(const Workspace& workspace);

}  // namespace inkharbour
