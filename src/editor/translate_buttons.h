#pragma once

#include "src/screens/app_state.h"
#include "src/screens/writing_tasks.h"
#include "webui/node.h"

namespace inkharbour {

/// For the editor's toolbar: a button for each language of the site but the selected post's, which has
/// the post translated into a new draft. `cells` are the editor's translating flag and status line, and
/// `save_unsaved` runs first, as it is the file that gets translated.
webui::Node translate_buttons(const Workspace& workspace, const WritingCells& cells,
                              const webui::Callback<>& save_unsaved);

}  // namespace inkharbour
