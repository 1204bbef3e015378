/*
 * Pages through parsed JSON entries by offset and limit, dropping the description of each entry
 * but not of objects nested within.
 */
#include "src/posts/post_paging.h"

#include "base/json.h"

#include "tests/support/results.h"

namespace inkharbour {
namespace {

TEST(PagePostEntries, CutsAPageAndDropsOnlyTheEntriesOwnDescriptions) {
  const std::vector<base::Json> entries = test::must(
      base::parse_json(R"([0, 1, "description", {"description": "d", "in": {"description": "kept"}}])"));
  const auto page = [&](uint64_t offset, uint64_t limit) {
    return base::Json(page_post_entries(entries, offset, limit)).dump();
  };

  // Adding this limit to the offset would overflow, yet the page simply runs to the end.
  EXPECT_EQ(page(2, UINT64_MAX), R"(["description",{"in":{"description":"kept"}}])");
  EXPECT_EQ(page(1, 1), "[1]");
  EXPECT_EQ(page(0, 0), "[]");
  EXPECT_EQ(page(UINT64_MAX, 10), "[]");
}

}  // namespace
}  // namespace inkharbour
