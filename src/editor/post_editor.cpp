#include "src/editor/post_editor.h"

#include "webui/webui.h"

namespace inkharbour {

webui::Node PostEditor(const Workspace&) { return webui::div(webui::cls("editor-wrap")); }

}  // namespace inkharbour
