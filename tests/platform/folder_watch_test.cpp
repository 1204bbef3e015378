#include "platform/folder_watch.h"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Pair;

// A watch tells each change to a file of a folder by the file's name, a change repeated right after the
// same once, and any other change (to a folder in it, to the folder itself) without a name.
TEST(FolderWatch, TellsChangesToFilesByNameAndOthersWithout) {
  const Path folder = test::make_folder("watched", {{"a.md", "A"}, {"sub/b.md", "B"}});
  auto watch = FolderWatch::open();
  ASSERT_TRUE(watch);
  const auto top = watch->watch(folder), sub = watch->watch(folder / "sub");
  ASSERT_TRUE(top && sub);
  const auto append = [](const Path& file, std::string_view text) { std::ofstream(file, std::ios::app) << text; };
  using Heard = std::vector<std::pair<int, std::string>>;
  const struct {
    const char* change;
    std::function<void()> make;
    testing::Matcher<Heard> heard;
  } changes[] = {
      {"a file written whole, through a temporary file",
       [&] { test::must(write_file(folder / "c.md", "C")); },
       ElementsAre(Pair(*top, EndsWith(".tmp")), Pair(*top, "c.md"))},
      {"a file written in place, opened, written twice and closed",
       [&] {
         std::ofstream file(folder / "a.md", std::ios::trunc);
         file << "one" << std::flush << "two";
       },
       ElementsAre(Pair(*top, "a.md"))},
      {"two files written by turns", [&] { append(folder / "a.md", "1"), append(folder / "c.md", "2"), append(folder / "a.md", "3"); },
       ElementsAre(Pair(*top, "a.md"), Pair(*top, "c.md"), Pair(*top, "a.md"))},
      {"a folder made and removed", [&] { fs::create_directory(folder / "new"), fs::remove(folder / "new"); },
       ElementsAre(Pair(*top, ""))},
      {"a file of a folder in it", [&] { append(folder / "sub/b.md", "more"); }, ElementsAre(Pair(*sub, "b.md"))},
      {"the folder's own rights", [&] { fs::permissions(folder, fs::perms::owner_all); }, ElementsAre(Pair(*top, ""))},
      // What a name is now is for the one who hears of it to look at.
      {"a link made", [&] { fs::create_symlink("sub", folder / "link.md"); }, ElementsAre(Pair(*top, "link.md"))},
  };
  for (const auto& [change, make, expected] : changes) {
    make();
    const auto heard = watch->take_changes();
    EXPECT_FALSE(heard.lost) << change;
    Heard found;
    for (const auto& told : heard.changes) found.emplace_back(told.watch, told.file);
    EXPECT_THAT(found, expected) << change;
  }
  EXPECT_THAT(watch->take_changes().changes, testing::IsEmpty());

  // Taken from the system while nobody asked, they wait for the next call.
  append(folder / "a.md", "4");
  fs::remove(folder / "c.md");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Heard found;
  for (const auto& told : watch->take_changes().changes) found.emplace_back(told.watch, told.file);
  EXPECT_THAT(found, ElementsAre(Pair(*top, "a.md"), Pair(*top, "c.md")));
}

// Each name told says whether its last change removed it or moved it away.
TEST(FolderWatch, TellsWhetherANamesLastChangeRemovedIt) {
  const Path folder = test::make_folder("watched", {{"a.md", "A"}, {"b.md", "B"}});
  auto watch = FolderWatch::open();
  ASSERT_TRUE(watch && watch->watch(folder));
  using Heard = std::vector<std::pair<std::string, bool>>;
  const struct {
    const char* change;
    std::function<void()> make;
    testing::Matcher<Heard> heard;
  } changes[] = {
      {"a file written whole, through a temporary file", [&] { test::must(write_file(folder / "c.md", "C")); },
       ElementsAre(Pair(EndsWith(".tmp"), true), Pair("c.md", false))},
      {"a file removed", [&] { fs::remove(folder / "c.md"); }, ElementsAre(Pair("c.md", true))},
      {"a file renamed", [&] { fs::rename(folder / "a.md", folder / "d.md"); },
       ElementsAre(Pair("a.md", true), Pair("d.md", false))},
      {"a file removed and made again", [&] { fs::remove(folder / "b.md"), std::ofstream(folder / "b.md") << "again"; },
       ElementsAre(Pair("b.md", false))},
      {"a folder removed", [&] { fs::create_directory(folder / "sub"), fs::remove(folder / "sub"); },
       ElementsAre(Pair("", false))},
  };
  for (const auto& [change, make, expected] : changes) {
    make();
    Heard found;
    for (const auto& told : watch->take_changes().changes) found.emplace_back(told.file, told.gone);
    EXPECT_THAT(found, expected) << change;
  }
}

// More changes than are kept until the next call: any folder may have changed.
TEST(FolderWatch, ChangesPastThoseKeptAreLost) {
  const Path folder = test::make_folder("watched", {});
  auto watch = FolderWatch::open();
  ASSERT_TRUE(watch && watch->watch(folder));
  std::ofstream one(folder / "one.txt"), two(folder / "two.txt");
  for (int change = 0; change < 20000; ++change) (change % 2 ? one : two) << 'x' << std::flush;
  const auto heard = watch->take_changes();
  EXPECT_TRUE(heard.lost);
  EXPECT_FALSE(watch->take_changes().lost);
}

// A caller that acts on changes as they come is told of them on the watch's thread, without a look of
// its own; once told, the changes are there to take.
TEST(FolderWatch, TellsAsItHearsWhoeverAskedToBeTold) {
  const Path folder = test::make_folder("watched", {});
  auto watch = FolderWatch::open(FolderWatch::Telling::by_folder);
  ASSERT_TRUE(watch && watch->watch(folder));
  std::mutex mutex;
  std::condition_variable told;
  int tells = 0;
  watch->tell_when_heard([&] {
    std::lock_guard lock(mutex);
    ++tells;
    told.notify_all();
  });
  const auto wait_for_tell = [&] {
    std::unique_lock lock(mutex);
    return told.wait_for(lock, std::chrono::seconds(10), [&] { return tells > 0; });
  };
  std::ofstream(folder / "a.md") << "A";
  ASSERT_TRUE(wait_for_tell());
  // What was told may be only the first of the file's changes: the rest follow in later tells.
  std::set<std::string> files;
  for (int look = 0; look < 100 && !files.contains("a.md"); ++look) {
    for (const auto& changed : watch->take_changes().folders) {
      for (const auto& [file, gone] : changed.files) files.insert(file);
    }
    if (!files.contains("a.md")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_THAT(files, ElementsAre("a.md"));
}

// Told by folder, the changes are those told one by one, folded: each file's last change, and whether
// any was told without a name; past the changes kept, they are lost as well.
TEST(FolderWatch, ChangesToldByFolderAreThoseToldInTurnFolded) {
  const Path folder = test::make_folder("watched", {{"a.md", "A"}, {"b.md", "B"}, {"sub/c.md", "C"}});
  auto each = FolderWatch::open();
  auto by_folder = FolderWatch::open(FolderWatch::Telling::by_folder);
  ASSERT_TRUE(each && by_folder);
  // By the folder's path: each watch numbers the folders its own way.
  std::map<int, std::string> each_path, folded_path;
  for (const auto& path : {folder, folder / "sub"}) {
    each_path[each->watch(path).value()] = path.native();
    folded_path[by_folder->watch(path).value()] = path.native();
  }
  using Folded = std::map<std::string, std::pair<std::map<std::string, bool, std::less<>>, bool>>;
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"files written whole, renamed, removed and made again",
       [&] {
         test::must(write_file(folder / "d.md", "D"));
         fs::rename(folder / "a.md", folder / "e.md");
         fs::remove(folder / "b.md");
         std::ofstream(folder / "b.md") << "again";
         test::must(write_file(folder / "d.md", "DD"));
         fs::remove(folder / "d.md");
       }},
      {"a file of a folder in it, and a link", [&] {
         std::ofstream(folder / "sub/c.md", std::ios::app) << "more";
         fs::create_symlink("sub", folder / "link.md");
       }},
      {"a folder made among files written", [&] {
         std::ofstream(folder / "e.md", std::ios::app) << "1";
         fs::create_directory(folder / "new");
         std::ofstream(folder / "f.md") << "F";
       }},
  };
  for (const auto& [change, make] : changes) {
    make();
    const auto told = each->take_changes();
    const auto heard = by_folder->take_changes();
    ASSERT_FALSE(told.lost || heard.lost) << change;
    EXPECT_TRUE(heard.changes.empty()) << change;
    Folded expected, found;
    for (const auto& one : told.changes) {
      auto& [files, others] = expected[each_path.at(one.watch)];
      if (one.file.empty()) {
        others = true;
      } else {
        files[one.file] = one.gone;
      }
    }
    for (const auto& one : heard.folders) {
      EXPECT_FALSE(found.contains(folded_path.at(one.watch))) << change;
      found[folded_path.at(one.watch)] = {one.files, one.others};
    }
    EXPECT_FALSE(expected.empty()) << change;
    EXPECT_EQ(found, expected) << change;
  }

  std::ofstream one(folder / "one.txt"), two(folder / "two.txt");
  for (int change = 0; change < 20000; ++change) (change % 2 ? one : two) << 'x' << std::flush;
  const auto heard = by_folder->take_changes();
  EXPECT_TRUE(heard.lost);
  EXPECT_TRUE(heard.folders.empty());
  EXPECT_FALSE(by_folder->take_changes().lost);
}

}  // namespace
}  // namespace platform
