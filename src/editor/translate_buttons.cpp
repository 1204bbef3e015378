/*
 * Builds a toolbar button for each site language except the selected post's own, and starts a
 * translation on click. A click saves first, then checks for a selected post and for model access,
 * and only then hands the work to a lasting task. That task shares `cells` with the buttons.
 */
#include "src/editor/translate_buttons.h"

#include <fmt/core.h>

#include "base/unicode.h"
#include "src/screens/lasting_task.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

void on_translate_click(const Workspace& workspace, const WritingCells& cells, const Callback<>& save_unsaved,
                        const std::string& lang) {
  // The second click of a double click can arrive before the page has disabled the button.
  if (cells.busy.peek()) return;
  save_unsaved();
  const AppState& app = workspace.app;
  if (!app.selected_post.peek()) return;
  const auto access = model_access_for(app.config.peek().provider);
  // Without access no task starts, and the reason appears in the status line.
  if (!access) return cells.status.set(access.error().message);
  spawn_lasting(
      workspace.layout, cells.status,
      translate_post_task(open_site_folder(app), *access, *app.selected_post.peek(), lang, cells, app));
}

}  // namespace

Node translate_buttons(const Workspace& workspace, const WritingCells& cells,
                       const Callback<>& save_unsaved) {
  const auto& post = workspace.app.selected_post.read();
  return each(workspace.app.posts.read().langs, [&](const std::string& lang) -> Node {
    // With no post selected, no language is left out; a click then ends after the save.
    if (post && post->lang == lang) return nothing;
    return button(cls("btn-small"),
                  title(fmt::format("Translate into {} as a new draft", language_name(lang))),
                  disabled(cells.busy.read()),
                  on_click([=] { on_translate_click(workspace, cells, save_unsaved, lang); }),
                  "→ " + base::to_upper(lang));
  });
}

}  // namespace inkharbour
