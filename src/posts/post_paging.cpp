/*
 * Cuts one page out of a list of post entries, working on copies.
 */
#include "src/posts/post_paging.h"

#include <algorithm>

#include "base/json.h"

namespace inkharbour {

std::vector<base::Json> page_post_entries(std::span<const base::Json> entries, uint64_t offset,
                                          uint64_t limit) {
  // subspan may not start past the end, so a larger offset is cut to the size and gives an empty
  // page.
  entries = entries.subspan(std::min<uint64_t>(offset, entries.size()));
  entries = entries.first(std::min<uint64_t>(limit, entries.size()));
  std::vector<base::Json> page(entries.begin(), entries.end());
  for (auto& entry : page) {
    if (entry.is_object()) entry.erase("description");
  }
  return page;
}

}  // namespace inkharbour
