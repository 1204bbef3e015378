#pragma once

// The model's plan is not trusted as it stands: these repair or drop what a recording or a network
// would not take, and say so in notes for the user.

#include <string>
#include <string_view>
#include <vector>

#include "src/repurpose/repurpose_plan.h"
#include "src/repurpose/request.h"

namespace inkharbour {

struct CheckedPlan {
  /// Its clips have both times when the transcript is timed, and neither when it is not.
  RepurposePlan plan;
  std::vector<std::string> notes;
};

CheckedPlan resolve_repurpose_clips(RepurposePlan plan, const RepurposeRequest& request);

/// The text trimmed and within the network's limits; each change adds a note.
std::string fit_repurposed_text(std::string_view text, Network network, std::vector<std::string>& notes);

}  // namespace inkharbour
