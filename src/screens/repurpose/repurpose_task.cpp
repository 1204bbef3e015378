/*
 * Runs one repurpose order from transcript to queued drafts: the blocking part works on copies,
 * and the task writes to the screen's cells once it is done.
 */
#include "src/screens/repurpose/repurpose_task.h"

#include <fmt/core.h>

#include "hearthframe/src/restart_guard.h"
#include "src/publishing/site_files.h"

namespace inkharbour {
namespace {

Result<RepurposeOutcome> carry_out(const RepurposeOrder& order, const LlmProvider& provider) {
  // Before any credits are spent.
  const ProjectConfig config = TRY(checked_project_config(order.site));
  const ModelAccess access = TRY(model_access_for(provider));
  RepurposeRequest request = order.request;
  if (order.transcript_file) {
    request.transcript = TRY(read_transcript_file(*order.transcript_file));
  } else {
    request.transcript = parse_transcript_cues(order.pasted_text);
  }
  return repurpose_recording(access, order.site, config, request);
}

}  // namespace

webui::Task<> repurpose_recording_task(RepurposeOrder order, RepurposeProgress progress,
                                       Workspace workspace) {
  const LlmProvider provider = workspace.app.config.peek().provider;
  // `running` is not used in the body, but it has to stay captured: it holds off a restart while
  // the work goes on.
  auto outcome = AWAIT(webui::blocking(
      [order, provider, running = hearthframe::hold_off_restart()] { return carry_out(order, provider); }));
  progress.busy.set(false);
  if (outcome) {
    workspace.layout.notice.set(fmt::format("Repurposed: {} drafts queued.", outcome->drafts.size()));
    reload_posts(workspace.app);
  }
  // Comes last, because it moves the outcome that the notice above still reads.
  progress.result.set(std::move(outcome));
}

}  // namespace inkharbour
