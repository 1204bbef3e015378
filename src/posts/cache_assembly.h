#pragma once

// The post cache's assembly: a snapshot made of what a load read, sorted and with the plan's entries.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/posts/cache_reading.h"
#include "src/posts/plan.h"

namespace inkharbour::cache {

/// Of a read whose list in the last snapshot holds the records of all but a few of its files: the records
/// of that list that are gone, and the files whose records are new.
struct ListChange {
  std::vector<const void*> gone;
  std::vector<size_t> fresh;
};

/// Builds the SitePosts of the readings, and points each file's entry at its record. The lists of a clean
/// read are taken from `last`, the last snapshot, where it was made with the same plan; so are those of a
/// read with a change in `changes` (by read), but for what it changed. `spare` is `last` where nothing
/// but the cache holds it any more: a changed list is then taken from it and changed in place.
std::shared_ptr<const SitePosts> assemble(const std::vector<std::string>& langs,
                                          const std::vector<FolderRead>& reads, Readings readings,
                                          const Plan& plan, std::vector<std::vector<ReadFile>>& files,
                                          const SitePosts* last, const std::vector<std::optional<ListChange>>& changes = {},
                                          SitePosts* spare = nullptr);

}  // namespace inkharbour::cache
