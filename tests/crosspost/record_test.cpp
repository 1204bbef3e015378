/*
 * Checks the file in the site folder that remembers where each post was copied to, keyed by
 * language and path and then by platform. Each record_crosspost call reads the file, changes one
 * entry and writes it back, so the tests cover the written form, lenient and strict reading, and
 * several writers at once.
 */
#include "src/crosspost/record.h"

#include <fmt/format.h>

#include "tests/support/at_once.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::must;
using testing::HasSubstr;
using enum CrosspostTarget;

TEST(CrosspostRecord, IsWrittenInKeyAndTargetOrder) {
  const auto site = test::make_folder("site");
  EXPECT_EQ(post_copies(load_crossposts(site), "en", "a.md"), PostCopies());

  // The calls are out of order on purpose: in the file "en/B" comes before "en/a", as capitals
  // sort first, and hashnode before ghost, though ghost was recorded first.
  must(record_crosspost(site, "en", "a.md", ghost, {"g", ""}));
  must(record_crosspost(site, "en", "a.md", hashnode, {"old", "old"}));
  must(record_crosspost(site, "en", "B/index.md", devto, {"7", "https://dev.to/é"}));
  // Replaces the hashnode copy recorded above and leaves the ghost copy of the same post alone.
  must(record_crosspost(site, "en", "a.md", hashnode, {"h\"\t", "u"}));
  EXPECT_EQ(test::read(site / ".inkharbour/crossposts.json"), R"({
  "posts": {
    "en/B/index.md": {
      "devto": {
        "id": "7",
        "url": "https://dev.to/é"
      }
    },
    "en/a.md": {
      "hashnode": {
        "id": "h\"\t",
        "url": "u"
      },
      "ghost": {
        "id": "g",
        "url": ""
      }
    }
  }
})");
  EXPECT_EQ(post_copies(load_crossposts(site), "en", "a.md"),
            (PostCopies{{hashnode, {"h\"\t", "u"}}, {ghost, {"g", ""}}}));
}

TEST(CrosspostRecord, SkipsUnknownKeysAndTakesTheLaterOfTwoEntries) {
  EXPECT_EQ(must(read_crosspost_record_json("{}")), Record());
  // The second "en/a.md" replaces the first as a whole, so its devto copy is gone; within it the
  // later ghost entry wins, id 3 over id 2.
  const auto record = must(read_crosspost_record_json(R"({"version": 2, "posts": {
      "en/a.md": {"devto": ["1", "u"]},
      "en/a.md": {"ghost": ["2", "u"], "ghost": {"id": "3", "url": "v", "seen": true}}}})"));
  EXPECT_EQ(post_copies(record, "en", "a.md"), (PostCopies{{ghost, {"3", "v"}}}));
}

TEST(CrosspostRecord, AnUnusableFileReadsAsEmptyAndIsNeverOverwritten) {
  const auto site = test::make_folder("site");
  const auto file = site / ".inkharbour/crossposts.json";
  // Each text breaks one rule: posts is null, a platform's name is capitalised, an id is a number,
  // a url is absent, a post is an array, or text follows the JSON.
  for (const auto* text : {
           R"({"posts": null})",
           R"({"posts": {"en/a.md": {"Ghost": {"id": "1", "url": ""}}}})",
           R"({"posts": {"en/a.md": {"devto": {"id": 1, "url": ""}}}})",
           R"({"posts": {"en/a.md": {"devto": {"id": "1"}}}})",
           R"({"posts": {"en/a.md": []}})",
           R"({"posts": {}} x)",
       }) {
    test::write(file, text);
    EXPECT_EQ(load_crossposts(site), Record()) << text;
    // Recording starts from what was read, so writing over an unreadable file would lose the
    // copies it lists.
    EXPECT_THAT(test::error_of(record_crosspost(site, "en", "b.md", devto, {})), HasSubstr(file.native()));
    EXPECT_EQ(test::read(file), text);
  }
}

TEST(CrosspostRecord, WritersAtOnceKeepEachOthersCopies) {
  const auto site = test::make_folder("site");
  test::at_once(4, [&](int writer) {
    for (int i = 0; i < 25; ++i) {
      must(record_crosspost(site, "en", fmt::format("{}-{}.md", writer, i), devto,
                            {"id", "https://dev.to/a"}));
    }
  });
  // 4 writers with 25 posts each make 100 distinct keys; one write based on a stale read would
  // leave fewer.
  EXPECT_EQ(load_crossposts(site).posts.size(), 100u);
}

}  // namespace
}  // namespace inkharbour
