#pragma once

// Formatting and images. Only the page knows the cursor, so its script (editor_tools.js) changes the text
// area, and the change comes back as an ordinary input event.

#include <string>
#include <vector>

#include "src/screens/editor_state.h"
#include "webui/node.h"
#include "webui/task.h"

namespace inkharbour {

/// Installs the script, then takes in the images that are pasted for as long as it runs.
webui::Task<> editor_tools_task(EditorState editor);

/// Copies the images into the site and links each at the cursor. One that is refused stops no other.
webui::Task<> insert_picked_image(EditorState editor, std::vector<Path> images);

/// The format buttons. A component, whose property is the editor's status.
webui::Node FormatBar(const webui::Signal<std::string>& status);

}  // namespace inkharbour
