/*
 * Wraps the shared library view, giving it this program's id and the layout's library items; an
 * item opened there comes back as a path, which on_open hands to open_library_post.
 */
#include "src/screens/layout/library_pane.h"

#include "hearthframe/src/ui/library_view.h"
#include "src/program/hearth.h"
#include "src/screens/select_post.h"
#include "webui/webui.h"

namespace inkharbour {

using namespace webui;

Node LibraryPane(const Workspace& workspace) {
  const auto on_open =
      use_callback<std::string>([=](const std::string& path) { open_library_post(workspace, path); });
  return div(cls("library-pane"), component(hearthframe::LibraryView,
                                            {std::string(kAppId), workspace.layout.library_items, on_open}));
}

}  // namespace inkharbour
