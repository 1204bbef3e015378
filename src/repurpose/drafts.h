#pragma once

// A checked plan, written into the site's queues as ordinary drafts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src/repurpose/repurpose_plan.h"
#include "src/repurpose/request.h"

namespace inkharbour {

struct RepurposedDraft {
  std::optional<size_t> clip;  ///< Of a clip draft, the clip's place in the plan.
  Path file;
  std::string topic;
  std::optional<Network> network;  ///< None for the blog draft.

  bool operator==(const RepurposedDraft&) const = default;
};

/// Writes the clips, the carousel, the LinkedIn and X posts and the blog draft, in this order and as far
/// as they are wanted and have a text. Stops at the first failure: the earlier drafts stay, and the
/// error says how many there are.
Result<std::vector<RepurposedDraft>> write_repurpose_drafts(const Path& site, const ProjectConfig& config,
                                                            const RepurposeRequest& request,
                                                            const RepurposePlan& plan);

/// The text on one line of at most `max` characters, ending in "…" when it was cut.
std::string shorten_at_word(std::string_view text, size_t max);

}  // namespace inkharbour
