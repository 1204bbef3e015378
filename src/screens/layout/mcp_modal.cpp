/*
 * Fills the shared connect window with this program's introduction and example request; on_close
 * sets the caller's `visible` cell to false, and the caller, which draws the window only while
 * that cell is true, then takes it away.
 */
#include "src/screens/layout/mcp_modal.h"

#include "hearthframe/src/ui/connect.h"

namespace inkharbour {

webui::Node McpModal(const webui::Signal<bool>& visible) {
  return webui::component(
      hearthframe::ConnectWindow,
      {.intro =
           "Ask Claude to write, edit and translate your drafts and your LinkedIn, X, Instagram and TikTok "
           "posts, and publish when you say so. It works on the same posts as this window, and the lists "
           "here follow.",
       .example = "“Write next week's post about remote interviews, in French and English, and queue both.”",
       .on_close = [=] { visible.set(false); }});
}

}  // namespace inkharbour
