/*
 * Drives the functions that change the stored library and checks both their results and the files
 * left behind. Apps report items again and again, and each report is merged with what is stored,
 * so that a status set by hand, notes, tags and links survive. Other tests plan ideas and fulfil
 * them, link media to posts, prune, and let several apps write at once. The fixture sets one fixed
 * time, so dates and update stamps can be compared exactly.
 */
#include <fmt/format.h>

#include <atomic>

#include "hearthframe/src/library/file_lookup.h"
#include "hearthframe/src/library/store.h"
#include "platform/files.h"
#include "tests/support/at_once.h"
#include "tests/support/library_items.h"
#include "tests/support/sandbox.h"

namespace hearthframe::library {
namespace {

using test::error_of;
using test::must;
using test::put_items;
using test::recording;
using test::stored_ids;
using test::stored_item;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class LibraryStore : public testing::Test {
 protected:
  static constexpr auto kToday = "2026-11-02";
  // SetUp's 09:00 read as UTC, in seconds since 1970. Change the two together, and kToday with
  // them.
  static constexpr uint64_t kNow = 1793610000;

  void SetUp() override { test::set_clock("2026-11-02T09:00:00"); }
};

// The three fields that the status rules move together, so one comparison shows whether a report
// or a hand won.
auto standing(const Item& item) { return std::tuple(item.status, item.manual, item.date); }

// The id is the same on each call, so a call after the first merges into the stored item.
Item report(Status status, std::string date, Kind kind = Kind::video) {
  auto item = recording("take");
  item.kind = kind;
  item.status = status;
  item.date = std::move(date);
  return must(upsert_item(item));
}

TEST_F(LibraryStore, StatusSetByHandStandsUntilTheWorkMovesPastIt) {
  EXPECT_EQ(report(Status::ready, "2026-10-01").auto_status, Status::ready);

  must(set_item_status("take", Status::polishing));
  // The hand-set status stays, and so does the day it was set: the reported 2026-10-02 is ignored.
  EXPECT_EQ(standing(report(Status::ready, "2026-10-02")), std::tuple(Status::polishing, true, kToday));
  must(set_item_status("take", Status::posted));
  EXPECT_EQ(standing(report(Status::queued, "2026-10-03")), std::tuple(Status::posted, true, kToday));
  // Published lies beyond posted, so the report takes over, clears the manual mark and brings its
  // own date.
  EXPECT_EQ(standing(report(Status::published, "2026-10-04")),
            std::tuple(Status::published, false, "2026-10-04"));
}

TEST_F(LibraryStore, PostsFollowTheirApp) {
  report(Status::queued, "", Kind::blog);
  must(set_item_status("take", Status::published));
  // Even a published set by hand falls back to queued here, because the next report of a blog post
  // decides its status.
  EXPECT_EQ(standing(report(Status::queued, "", Kind::blog)), std::tuple(Status::queued, false, ""));
}

TEST_F(LibraryStore, MergeKeepsWhatTheLibraryGathered) {
  auto existing = recording("take");
  existing.tags = {"a", "b"};
  existing.links = {{"app", "old X", "X"}, {"app", "old Y", "Y"}};
  existing.notes = "outline";
  existing.url = "https://video.example/1";
  put_items({existing});

  auto incoming = recording("take", "/media/final.mp4");
  incoming.title = "Final";
  incoming.tags = {"b", "c"};
  incoming.links = {{"app", "new Y", "Y"}};

  auto expected = incoming;
  expected.auto_status = Status::ready;
  // The reported tags come first, followed by stored ones that the report lacks: b, c, then a.
  expected.tags = {"b", "c", "a"};
  // The link to Y takes its new label instead of appearing twice, and the link to X is kept after
  // it.
  expected.links = {{"app", "new Y", "Y"}, {"app", "old X", "X"}};
  expected.notes = existing.notes;
  expected.url = existing.url;
  expected.updated = kNow;
  EXPECT_EQ(must(upsert_item(incoming)), expected);

  // A day later the same report must leave the stamp at kNow, which shows that nothing was merged
  // anew.
  test::set_clock("2026-11-03T09:00:00");
  EXPECT_EQ(must(upsert_item(incoming)), expected);
  EXPECT_EQ(stored_item("take"), expected) << "a repeated report writes nothing";
}

TEST_F(LibraryStore, DamagedItemIsNeverOverwrittenByAChange) {
  const auto path = test::item_path("take");
  // There is no such kind, so the item can't be read. Merging as if it were absent would replace
  // the file and lose the notes, so the change has to fail and name the file.
  const std::string text = R"({"id": "take", "kind": "hologram", "notes": "precious"})";
  test::write(path, text);
  EXPECT_THAT(error_of(upsert_item(recording("take"))), HasSubstr(path.string()));
  EXPECT_THAT(error_of(set_item_notes("take", "new")), HasSubstr(path.string()));
  EXPECT_EQ(test::read(path), text);
}

// Many reports at once, in more runs than one, merge as each would alone, and an app changing one of
// them meanwhile loses nothing.
TEST_F(LibraryStore, ManyReportsMergeAsEachWouldAlone) {
  auto existing = recording("take");
  existing.notes = "outline";
  put_items({existing});
  const auto damaged = test::item_path("damaged");
  test::write(damaged, R"({"id": "damaged", "kind": "hologram"})");

  std::vector<Item> reports;
  for (int i = 0; i < 2500; ++i) reports.push_back(recording(fmt::format("new-{}", i)));
  auto take = recording("take");
  take.title = "Final";
  // Placed in the middle, so that reports are merged both before and after the item that the other
  // app is changing.
  reports.insert(reports.begin() + 1200, take);
  // One damaged item must fail on its own, without stopping the rest of the batch.
  reports.push_back(recording("damaged"));
  std::vector<Result<Item>> outcomes;
  std::atomic<bool> merged = false;
  size_t links = 0;
  test::at_once(2, [&](int app) {
    if (app == 0) {
      outcomes = merge_items(test::library_folder(), reports);
      merged = true;
      return;
    }
    // Goes on until the merge is finished and at least three links are made, so linking can fall
    // before, during and after the merge of this item.
    for (; !merged || links < 3; ++links) {
      must(link_media_to_post("/media/take.mp4", {"inkharbour", "X", fmt::format("/{}.md", links)}, Status::queued));
    }
  });

  ASSERT_EQ(outcomes.size(), reports.size());
  // Outcomes stand in the order of the reports.
  EXPECT_EQ(must(outcomes[0]), stored_item("new-0"));
  EXPECT_EQ(stored_item("new-2499").updated, kNow);
  EXPECT_THAT(error_of(outcomes.back()), HasSubstr(damaged.string()));
  EXPECT_EQ(test::read(damaged), R"({"id": "damaged", "kind": "hologram"})");
  const Item stored = stored_item("take");
  EXPECT_EQ(stored.title, "Final");
  EXPECT_EQ(stored.notes, "outline");
  // Each link has its own target, so none replaces another, and a change overwritten by the merge
  // would show as a lower count.
  EXPECT_EQ(stored.links.size(), links);

  test::set_clock("2026-11-03T09:00:00");
  // Replaces the damaged item, which would fail again, with a second copy of the first report. One
  // batch thus holds the same id twice.
  reports.back() = reports.front();
  std::erase_if(reports, [](const Item& item) { return item.id == "take"; });
  for (const auto& outcome : merge_items(test::library_folder(), reports)) must(outcome);
  EXPECT_EQ(stored_item("new-7").updated, kNow) << "a repeated report writes nothing";
}

TEST_F(LibraryStore, TagsAndDateAreTrimmedNotesKeptAsGiven) {
  auto expected = recording("take");
  put_items({expected});
  // Blank tags are dropped, but the repeated "a" stays, since trimming doesn't remove duplicates.
  must(set_item_tags("take", {" a ", "", " ", "b", "a"}));
  must(set_item_notes("take", "\n one\ntwo "));
  must(set_item_date("take", " 2026-11-05T09:00 "));

  expected.tags = {"a", "b", "a"};
  expected.notes = "\n one\ntwo ";
  expected.date = "2026-11-05T09:00";
  expected.updated = kNow;
  EXPECT_EQ(stored_item("take"), expected);
  EXPECT_TRUE(set_item_tags("unknown", {}).error().not_found());
}

TEST_F(LibraryStore, DateIsCheckedAndNeverAPosts) {
  // The refused forms include a day without its zero, a day that February doesn't have, a space
  // instead of the T, and seconds.
  for (const std::string date : {"2026-11-5", "2026-02-30", "2026-11-05 09:00", "2026-11-05T09:00:00", ""}) {
    EXPECT_EQ(error_of(set_item_date("take", date)),
              "a date is like 2026-11-05 or 2026-11-05T09:00, not " + date);
  }
  // The date given next is well formed, so it is the kind of the item that causes the refusal.
  report(Status::queued, "", Kind::social);
  EXPECT_EQ(error_of(set_item_date("take", "2026-11-05")),
            "a post's date is in its own file: move it in Inkharbour");
}

TEST_F(LibraryStore, PruneTakesOnlyTheAppsItemsUnderThePrefix) {
  auto foreign = recording("a:foreign");
  foreign.app = "tindlewave";
  put_items({recording("a:kept"), recording("a:gone"), recording("b:other"), foreign});
  // A second file with the id of a kept item. Pruning goes by the id inside, not by the file name,
  // so both stay and the id is listed twice.
  test::write(test::library_folder() / "conflicted copy.json", test::read(test::item_path("a:kept")));

  must(prune_app_items("ambrosel", "a:", {"a:kept"}));
  EXPECT_THAT(stored_ids(), UnorderedElementsAre("a:kept", "a:kept", "b:other", "a:foreign"));
  // Removing an item that pruning has already taken still succeeds.
  must(remove_item("a:gone"));
}

TEST_F(LibraryStore, IdeasOfOneSecondAndTitleStayApart) {
  const auto plan = [](std::string_view notes) {
    return must(plan_media_item(Kind::audio, "Été 2026: Q&A ", " 2026-11-04 ", notes, {" tag"}));
  };
  // The id joins the time in seconds and the title in lower case, with a dash for each character
  // that is neither letter nor digit. The colon and the space after it give "--", and the final
  // dash is the trailing space, so the id is built before the title is trimmed.
  const Item expected{.id = "plan:1793610000-été-2026--q-a-",
                      .app = "library",
                      .kind = Kind::audio,
                      .title = "Été 2026: Q&A",
                      .status = Status::planned,
                      .auto_status = Status::planned,
                      .tags = {" tag"},
                      .date = "2026-11-04",
                      .notes = "first",
                      .updated = kNow};
  EXPECT_EQ(plan(" first "), expected);
  // Same second, same title: the id gets the next free number, and the first idea must not be
  // overwritten.
  EXPECT_EQ(plan("second").id, expected.id + "-2");
  EXPECT_EQ(plan("third").id, expected.id + "-3");
  EXPECT_EQ(stored_item(expected.id), expected);
}

TEST_F(LibraryStore, FulfillingHandsTheIdeaOver) {
  // The notes of the idea go first, and a blank line separates the two only when both have text.
  const std::array<const char*, 3> notes[] = {
      {"idea", "", "idea"}, {"", "own", "own"}, {"idea", "own", "idea\n\nown"}};
  for (const auto& [of_idea, of_item, joined] : notes) {
    auto made = recording("take");
    made.tags = {"b"};
    made.links = {{"app", "own", "X"}};
    made.notes = of_item;
    put_items({made,
               {.id = "idea",
                .tags = {"a", "b"},
                .links = {{"app", "x", "X"}, {"app", "y", "Y"}},
                .notes = of_idea}});

    made.tags = {"b", "a"};
    // The item already links to X and keeps its own label, so only the link to Y is taken over.
    made.links.push_back({"app", "y", "Y"});
    made.notes = joined;
    made.updated = kNow;
    EXPECT_EQ(must(fulfil_plan_item("idea", "take")), made);
    // The idea is removed once its content has moved to the item.
    EXPECT_THAT(load_library_items(), ElementsAre(made));
  }
}

TEST_F(LibraryStore, RefusedFulfillingKeepsTheIdea) {
  put_items({recording("take"), {.id = "idea"}});
  const auto before = load_library_items();
  EXPECT_EQ(error_of(fulfil_plan_item("take", "idea")), "take isn't a planned idea");
  EXPECT_EQ(error_of(fulfil_plan_item("idea", "idea")), "idea is the idea itself: give the item made for it");
  EXPECT_TRUE(fulfil_plan_item("idea", "unknown").error().not_found());
  // A refusal must come before the idea is removed, or its notes would be lost with no item to
  // receive them.
  EXPECT_EQ(load_library_items(), before);
}

TEST_F(LibraryStore, AddsOnlyMediaThatAreNew) {
  const auto media = test::make_folder("media", {{"known.mp4", ""}});
  // The alias leads to a file that the library already holds, so it isn't new although its path
  // is.
  create_symlink(media / "known.mp4", media / "alias.mp4");
  put_items({recording("take", media / "known.mp4")});

  // This file is never created: the kind comes from the extension, and adding doesn't require the
  // file to exist. Only the last extension is cut from the title.
  const auto song = media / "my.song.mp3";
  const Item expected{.id = "library:" + song.string(),
                      .app = "library",
                      .kind = Kind::audio,
                      .title = "my.song",
                      .status = Status::ready,
                      .auto_status = Status::ready,
                      .files = {{song, Role::audio}},
                      .date = kToday,
                      .updated = kNow};
  const std::vector paths{media / "notes.txt", media / "alias.mp4", song};
  EXPECT_THAT(must(add_media_files(paths)), ElementsAre(expected));
  EXPECT_THAT(stored_ids(), ElementsAre(expected.id, "take"));
}

TEST_F(LibraryStore, LinkingRaisesTheNewestHolderAndNeverLowersIt) {
  auto newer = recording("newer");
  newer.date = "2026-02-01";
  newer.manual = true;
  put_items({recording("older"), newer});
  const Link draft{"inkharbour", "X draft: A", "/site/a.md"};
  // Same app and target as the draft, so linking it replaces the draft's entry rather than adding
  // one.
  const Link post{"inkharbour", "X post: A", "/site/a.md"};

  // No item holds this file, which is an answer of false and not an error.
  EXPECT_FALSE(must(link_media_to_post("/media/other.mp4", draft, Status::queued)));
  // The doubled slash doesn't hide the holder. Of the two items with this file the one with the
  // later date is linked, and raising it to posted clears the manual mark and sets today's date.
  EXPECT_TRUE(must(link_media_to_post("/media//take.mp4", draft, Status::posted)));
  // Queued lies below posted, so the status stays while the link still takes its new label.
  EXPECT_TRUE(must(link_media_to_post("/media/take.mp4", post, Status::queued)));
  const auto linked = stored_item("newer");
  EXPECT_THAT(linked.links, ElementsAre(post));
  EXPECT_EQ(standing(linked), std::tuple(Status::posted, false, kToday));

  test::set_clock("2026-11-03T09:00:00");
  // Repeating what is stored still answers true, but a day later neither date nor stamp has moved.
  EXPECT_TRUE(must(link_media_to_post("/media/take.mp4", post, Status::posted)));
  EXPECT_THAT(load_library_items(), ElementsAre(linked, recording("older")));
}

TEST_F(LibraryStore, SameFileNeedsTheFileUnlessThePathsAreEqual) {
  const auto file = test::make_folder("media", {{"a.mp4", ""}}) / "a.mp4";
  // As text the two paths differ, so only the disk can tell that they name one file. Once it is
  // deleted, just paths that are equal by components still match.
  const auto relative = std::filesystem::relative(file);
  EXPECT_TRUE(same_file_path(file, relative));
  must(platform::remove_file(file));
  EXPECT_FALSE(same_file_path(file, relative));
  EXPECT_TRUE(same_file_path(file, file.parent_path() / "." / "a.mp4"));
}

TEST_F(LibraryStore, WithoutAHomeOnlyWritingFails) {
  // Each of the three can lead to a folder, so unsetting fewer would leave a fallback.
  for (const auto* name : {"TOVELUND_LIBRARY", "XDG_CONFIG_HOME", "HOME"}) test::set_env(name, std::nullopt);
  const std::string errors[] = {
      error_of(save_item({})),
      error_of(upsert_item({})),
      error_of(set_item_status("a", Status::ready)),
      error_of(set_item_date("a", "bad")),
      error_of(plan_media_item(Kind::video, "a", "", "", {})),
      error_of(fulfil_plan_item("a", "b")),
      error_of(add_media_files({})),
  };
  EXPECT_THAT(errors, testing::Each("no settings folder on this computer"));
  // Without a folder there is nothing to remove, prune or link, so these succeed instead of
  // failing.
  must(remove_item("a"));
  must(prune_app_items("a", "", {}));
  EXPECT_FALSE(must(link_media_to_post("/a.mp4", {}, Status::queued)));
  EXPECT_EQ(library_fingerprint(), 0u);
}

TEST_F(LibraryStore, AppsChangingAnItemAtOnceKeepEachOthersChanges) {
  put_items({recording("take")});
  test::at_once(4, [&](int app) {
    for (int i = 0; i < 15; ++i) {
      const auto post = fmt::format("/site/{}-{}.md", app, i);
      must(link_media_to_post("/media/take.mp4", {"inkharbour", "X draft", post}, Status::queued));
    }
  });
  // Four apps with 15 different targets each make 60 links. If two of them read the item and then
  // both wrote it back, one link would be lost.
  EXPECT_EQ(stored_item("take").links.size(), 60u);
}

}  // namespace
}  // namespace hearthframe::library
