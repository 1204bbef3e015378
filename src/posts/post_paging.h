#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/json_fwd.h"

namespace inkharbour {

/// At most `limit` of the post entries from `offset` on, each without its `description`.
std::vector<base::Json> page_post_entries(std::span<const base::Json> entries, uint64_t offset,
                                          uint64_t limit);

}  // namespace inkharbour
