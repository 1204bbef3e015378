#pragma once

#include <vector>

#include "src/mcp/arguments.h"
#include "src/repurpose/drafts.h"

namespace inkharbour::mcp {

/// Turns a recording's transcript into drafts with one model call, and lists them.
ToolOutcome repurpose(const Json& arguments);

/// The answer's list of drafts; a draft's clip is null unless it is one of `clips`.
Json repurpose_draft_rows(const std::vector<RepurposedDraft>& drafts, const std::vector<Clip>& clips);

}  // namespace inkharbour::mcp
