#pragma once

// Publishing a draft from the post list: its checks first, then a job in the background.

#include <optional>
#include <string>
#include <vector>

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// A draft that its checks held back.
struct HeldPost {
  Post post;
  std::vector<std::string> problems;
};
using HeldPostCell = webui::Signal<std::optional<HeldPost>>;

/// Publishes the draft, or puts it into `held` when its checks find problems.
void publish_click(const Workspace& workspace, const HeldPostCell& held, const Post& listed);

/// The held draft's problems, with the choice to fix them or to publish anyway; nothing while none is held.
webui::Node held_notice(const Workspace& workspace, const HeldPostCell& held);

}  // namespace inkharbour
