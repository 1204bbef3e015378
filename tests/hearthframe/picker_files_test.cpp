/*
 * Checks how the files of library items become the ranked, labelled choices of a file picker, how
 * a search narrows them and how a companion file is found. Items are built in memory, but their
 * files are written to the sandbox, because files that don't exist are left out. Ranking filters
 * by role, extension and exclusion, then adds up points per item and orders by score, day and
 * library order. A fixed current time keeps the age limits exact.
 */
#include "hearthframe/src/picker_files.h"

#include <gmock/gmock.h>

#include "tests/support/sandbox.h"

namespace hearthframe {
namespace {

using namespace library;
using testing::ElementsAre;

// In seconds, and larger than the 604'800 of a week, so the unsigned subtractions in the age cases
// don't wrap below zero.
constexpr uint64_t kNow = 1'000'000;

File existing(const std::string& name, Role role = Role::video) {
  test::write(test::sandbox() / name, "");
  return {test::sandbox() / name, role};
}

/// An item for which no reason speaks.
Item item_of(std::vector<File> files) {
  return {.app = "library", .status = Status::posted, .files = std::move(files)};
}

std::vector<std::string> labels(const std::vector<Item>& items, const FilePickerProps& request) {
  std::vector<std::string> found;
  for (const auto& file : rank_picker_files(items, request, kNow)) found.push_back(file.label);
  return found;
}

TEST(PickerFiles, OnlyExistingFilesThatFitAreOffered) {
  // One file per way to pass or fail: an extension in capitals, no extension, a video extension
  // under the image role, a file to be excluded, and one that isn't on disk.
  const std::vector items{item_of({existing("loud.MP4"),
                                   existing("bare"),
                                   existing("still.mp4", Role::image),
                                   existing("used.mp4"),
                                   {test::sandbox() / "gone.mp4", Role::video}})};
  // The link leads to used.mp4. Naming the link must leave out the file itself, so paths are
  // compared by the file they reach and not by their text.
  const auto link = test::sandbox() / "link";
  std::filesystem::create_symlink("used.mp4", link);

  EXPECT_THAT(labels(items, {}), ElementsAre("loud", "bare", "still", "used"));
  EXPECT_THAT(labels(items, {.roles = {Role::video}, .extensions = {"mp4"}}), ElementsAre("loud", "used"));
  EXPECT_THAT(labels(items, {.exclude = {link}}), ElementsAre("loud", "bare", "still"));
  EXPECT_THAT(labels(items, {.related = link}), ElementsAre("loud", "bare", "still"));
}

TEST(PickerFiles, ReasonsAddUpAndTheStrongestIsShown) {
  const File related = existing("take.wav", Role::audio);
  const FilePickerProps request{
      .keywords = {"one", "two", "three", "four", "five"}, .app = "inkharbour", .related = related.path};
  const std::vector<Link> used{{"inkharbour", "Draft", "a.md"}};
  struct Case {
    Item item;
    int score;
    const char* reason;
  };
  // The points can be read off the rows: 5 for ambrosel, 15 for unused, 10 for ready, 14 for under
  // a day old, 8 for under a week, 12 per keyword up to 48. Title "One" gives 15 + 12 = 27. Five
  // matching words would be 60 but count as 48, so 15 + 48 = 63. The last row adds 100 for the
  // related recording: 100 + 15 + 14 + 10 + 5 = 144. The reason shown is that of the largest part.
  const Case cases[] = {
      {{.app = "inkharbour", .status = Status::posted}, 0, ""},
      {{.app = "library", .status = Status::posted}, 0, ""},
      {{.app = "ambrosel", .status = Status::posted}, 5, ""},
      {{.app = "library", .status = Status::queued}, 15, "Not used yet"},
      {{.app = "library", .status = Status::ready, .links = used}, 10, "Ready"},
      {{.app = "library", .links = used, .updated = kNow + 60}, 14, "Made today"},
      {{.app = "library", .links = used, .updated = kNow - 86'399}, 14, "Made today"},
      {{.app = "library", .links = used, .updated = kNow - 86'400}, 8, "This week"},
      {{.app = "library", .links = used, .updated = kNow - 604'800}, 0, ""},
      {{.app = "library", .title = "One"}, 27, "Not used yet"},
      {{.app = "library", .title = "One two three", .tags = {"four", "five"}}, 63, "Matches this post"},
      {{.app = "ambrosel", .status = Status::ready, .files = {related}, .updated = kNow},
       144,
       "Same recording"},
  };
  // Each case is copied, so the added file doesn't change the table. The related file in the last
  // row is itself not offered, which is why one result is expected there too.
  for (auto [item, score, reason] : cases) {
    item.files.push_back(existing("take.mp4"));
    const auto ranked = rank_picker_files({&item, 1}, request, kNow);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0].score, score);
    EXPECT_EQ(ranked[0].reason.value_or(""), reason) << score;
  }
}

TEST(PickerFiles, OrderByScoreThenDayThenAsInTheLibrary) {
  // The thumbnail has the latest date yet must come last, since score goes before date. Morning
  // and evening share a day, so their times are ignored and they keep the library's order.
  std::vector items{item_of({existing("thumb", Role::thumbnail)}), item_of({existing("old", Role::image)}),
                    item_of({existing("morning", Role::image)}), item_of({existing("evening", Role::image)})};
  items[0].date = "2026-12-01";
  items[1].date = "2026-01-01";
  items[2].date = "2026-11-05T09:00";
  items[3].date = "2026-11-05T21:00";
  const FilePickerProps request{.roles = {Role::image, Role::thumbnail}};

  EXPECT_THAT(labels(items, request), ElementsAre("morning", "evening", "old", "thumb"));
  EXPECT_EQ(rank_picker_files(items, request, kNow).front().score, 12);
}

TEST(PickerFiles, FilesOfOneRoleAreToldApartByName) {
  std::vector items{
      item_of({existing("part1.mp4"), existing("part2.mp4"), existing("a.srt", Role::captions)})};
  items[0].title = "Talk";
  // The file name is added just where two files of an item share a role. The captions are alone in
  // theirs, so the title is enough.
  EXPECT_THAT(labels(items, {}), ElementsAre("Talk · part1", "Talk · part2", "Talk"));
  // A blank title counts as none, and the file name without its extension takes its place.
  items[0].title = " ";
  EXPECT_THAT(labels(items, {}), ElementsAre("part1", "part2", "a"));
}

TEST(PickerFiles, SearchWantsEveryWordSomewhere) {
  std::vector items{item_of({existing("folder/shot.png", Role::image)})};
  items[0].title = "Été";
  items[0].network = "x";
  items[0].tags = {"tag1", "tag2"};
  const auto file = rank_picker_files(items, {}, kNow).at(0);
  EXPECT_EQ(file.detail, "Picture · x · tag1, tag2");

  // Words may be parts of words and may match in different places, such as the app and the file
  // name. Case is ignored beyond ASCII too. The folder of the file is not searched.
  for (const char* query : {"", "  ", "pict tag", "éTÉ", "library SHOT.png"}) {
    EXPECT_TRUE(picker_file_matches(file, query)) << query;
  }
  for (const char* query : {"pict video", "folder"}) EXPECT_FALSE(picker_file_matches(file, query)) << query;
}

TEST(PickerFiles, ASiblingComesOnlyFromTheFirstItemThatHoldsTheFile) {
  const File take = existing("take.mp4");
  const File captions = existing("take.srt", Role::captions);
  const File gone{test::sandbox() / "gone.srt", Role::captions};
  const auto sibling = [&](std::vector<Item> items) {
    return sibling_file_with_role(items, take.path, Role::captions);
  };

  // The item without the file is passed over, and so is the captions entry that isn't on disk.
  EXPECT_EQ(sibling({item_of({}), item_of({gone, take, captions})}), captions.path);
  // The first item that holds the file settles the answer: its captions are gone, and the second
  // item is not consulted.
  EXPECT_EQ(sibling({item_of({take, gone}), item_of({take, captions})}), std::nullopt);
  EXPECT_EQ(sibling({item_of({captions})}), std::nullopt);
}

}  // namespace
}  // namespace hearthframe
