/*
 * Posts a teaser from a button press. start_posting_teaser marks the cells busy and spawns the
 * task, which posts off the window's thread, reports and frees the cells.
 */
#include "src/screens/teaser_posting.h"

#include <fmt/core.h>

#include "hearthframe/src/restart_guard.h"
#include "src/screens/lasting_task.h"

namespace inkharbour {
namespace {

// Parameters are taken by value, as the coroutine outlives its caller's variables.
webui::Task<> post_teaser_task(Accounts accounts, std::string text, TeaserTarget target, WritingCells cells) {
  // The closure owns the restart guard, which is thus held while the posting runs.
  const auto outcome = AWAIT(webui::blocking(
      [=, running = hearthframe::hold_off_restart()] { return post_teaser(accounts, text, target); }));
  cells.status.set(describe_teaser_outcome(target, outcome));
  cells.busy.set(false);
}

}  // namespace

std::vector<TeaserTarget> offered_teaser_targets(const Accounts& accounts) {
  std::vector<TeaserTarget> offered;
  for (TeaserTarget target : kTeaserTargets) {
    if (teaser_target_configured(target, accounts)) offered.push_back(target);
  }
  return offered;
}

void start_posting_teaser(const Workspace& workspace, std::string text, TeaserTarget target,
                          const WritingCells& cells) {
  // The second click of a double click can arrive before the page has disabled the button.
  if (cells.busy.peek()) return;
  cells.busy.set(true);
  cells.status.set(fmt::format("Posting on {}…", kTeaserTargetLabels[target]));
  // The accounts are those configured at the click; later changes don't reach this posting.
  spawn_lasting(workspace.layout, cells.status,
                post_teaser_task(workspace.app.config.peek().crosspost, std::move(text), target, cells));
}

}  // namespace inkharbour
