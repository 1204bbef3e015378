#pragma once

// One repurposing from end to end, as the window and the MCP tool both run it.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src/api/gateway.h"
#include "src/repurpose/drafts.h"
#include "src/repurpose/repurpose_plan.h"
#include "src/repurpose/request.h"

namespace inkharbour {

struct RepurposeOutcome {
  RepurposePlan plan;  ///< As checked.
  std::vector<RepurposedDraft> drafts;
  std::vector<std::string> notes;  ///< What was adjusted, for the user.

  bool operator==(const RepurposeOutcome&) const = default;
};

/// Fails when there is nothing to repurpose.
Result<> check_transcript(const Transcript& transcript);

/// The plan in a reply, whatever prose or code fence stands around its JSON object.
Result<RepurposePlan> extract_reply_json(std::string_view reply);

/// Asks the model (one blocking call), checks its plan and writes the drafts. The site stays untouched
/// until a plan has been read.
Result<RepurposeOutcome> repurpose_recording(const ModelAccess& access, const Path& site,
                                             const ProjectConfig& config, const RepurposeRequest& request);

}  // namespace inkharbour
