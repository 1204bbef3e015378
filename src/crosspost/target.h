#pragma once

// The blogs that a published post can be copied to.

#include <array>
#include <string_view>

#include "base/names.h"
#include "base/result.h"
#include "src/site/accounts.h"

namespace inkharbour {

enum class CrosspostTarget { devto, hashnode, wordpress, ghost };
inline constexpr std::array kCrosspostTargets{CrosspostTarget::devto, CrosspostTarget::hashnode,
                                              CrosspostTarget::wordpress, CrosspostTarget::ghost};
/// As written in crossposts.json and in tool arguments.
inline constexpr auto kCrosspostTargetKeys =
    base::enum_names<CrosspostTarget>("devto", "hashnode", "wordpress", "ghost");
inline constexpr auto kCrosspostTargetLabels =
    base::enum_names<CrosspostTarget>("dev.to", "Hashnode", "WordPress", "Ghost");

Result<CrosspostTarget> parse_crosspost_target(std::string_view key);

/// Whether the accounts hold what the target needs.
bool crosspost_target_configured(CrosspostTarget target, const Accounts& accounts);

}  // namespace inkharbour
