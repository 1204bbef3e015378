#pragma once

// One run of the repurpose window.

#include <optional>
#include <string>

#include "src/repurpose/pipeline.h"
#include "src/screens/app_state.h"
#include "webui/task.h"

namespace inkharbour {

struct RepurposeOrder {
  Path site;
  RepurposeRequest request;  ///< Without its transcript, which is the file's or else the pasted text.
  std::optional<Path> transcript_file;
  std::string pasted_text;
};

struct RepurposeProgress {
  webui::Signal<bool> busy;
  webui::Signal<std::optional<Result<RepurposeOutcome>>> result;  ///< Of the last run.
};

/// Reads the transcript, asks the model and queues the drafts. Only a success sets the notice and reloads
/// the posts; drafts that a failure leaves behind are found by the site watcher.
webui::Task<> repurpose_recording_task(RepurposeOrder order, RepurposeProgress progress, Workspace workspace);

}  // namespace inkharbour
