#include "src/screens/library_pane.h"

#include "hearthframe/src/ui/library_view.h"
#include "src/hearth.h"
#include "src/screens/select_post.h"
#include "webui/webui.h"

namespace inkharbour {

using namespace webui;

Node LibraryPane(const Workspace& workspace) {
  // The notice belongs to the post list, which is not on screen to say why a post stayed closed.
  const auto refusal = use_signal<std::string>();
  const auto on_open = use_callback<std::string>([=](const std::string& path) {
    if (!open_library_post(workspace, path)) refusal.set(workspace.layout.notice.peek());
  });
  const auto dismiss = [=] {
    if (!refusal.peek().empty()) refusal.set({});
  };
  return div(
      cls("library-pane"), on_mousedown(dismiss),
      component(hearthframe::LibraryView, {std::string(kAppId), workspace.layout.library_items, on_open}),
      refusal.read().empty() ? nothing : p(cls("library-refusal"), refusal.read()));
}

}  // namespace inkharbour
