#pragma once

// The post cache's assembly: a snapshot made of what a load read, sorted and with the plan's entries.

#include <memory>
#include <string>
#include <vector>

#include "src/posts/cache_reading.h"
#include "src/posts/plan.h"

namespace inkharbour::cache {

/// Builds the SitePosts of the readings, and points each file's entry at its record. The lists of a clean
/// read are taken from `last`, the last snapshot, where it was made with the same plan.
std::shared_ptr<const SitePosts> assemble(const std::vector<std::string>& langs,
                                          const std::vector<FolderRead>& reads, Readings readings,
                                          const Plan& plan, std::vector<std::vector<ReadFile>>& files,
                                          const SitePosts* last);

}  // namespace inkharbour::cache
