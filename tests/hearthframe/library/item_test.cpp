/*
 * Checks the small rules that work on an item in memory: the kind a path suggests, the file to
 * open first, the day within a date, and when two files are the same. Only the search for missing
 * files looks at the disk.
 */
#include <gmock/gmock.h>

#include "hearthframe/src/library/item.h"
#include "tests/support/sandbox.h"

namespace hearthframe::library {
namespace {

TEST(LibraryItem, KindFollowsTheExtension) {
  // Only what follows the last dot of the final component counts, in any case. "/a/.mp4" is a name
  // without an extension, and in "a.mp4/b" the dot belongs to the folder.
  const std::pair<const char*, std::optional<Kind>> cases[] = {
      {"/a/Intro.MP4", Kind::video}, {"a.gif", Kind::video},      {"a.b.opus", Kind::audio},
      {"a.heic", Kind::image},       {"notes.txt", std::nullopt}, {"mp4", std::nullopt},
      {"/a/.mp4", std::nullopt},     {"a.mp4/b", std::nullopt},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(library_kind_of_path(path), kind) << path;
}

TEST(LibraryItem, MainFileIsTheMostPlayableOneElseTheFirst) {
  using enum Role;
  // The role decides before the position, and among equals the first wins: audio, video, video
  // gives index 1. Text even beats an image, while captions and other don't rank, so there the
  // first file is taken.
  const std::pair<std::vector<Role>, size_t> cases[] = {
      {{captions, thumbnail, audio}, 2}, {{audio, video, video}, 1}, {{text, source, clip}, 2},
      {{thumbnail, image, text}, 2},     {{captions, other}, 0},
  };
  for (const auto& [roles, main] : cases) {
    Item item;
    for (const Role role : roles) item.files.push_back({"file", role});
    EXPECT_EQ(main_file_of_item(item), &item.files[main]);
  }
  EXPECT_EQ(main_file_of_item({}), nullptr);
}

TEST(LibraryItem, DayNeverCutsACharacter) {
  // A day is the first ten bytes. In the last case the tenth byte is the first half of the é, so
  // the text comes back whole.
  const std::pair<const char*, const char*> cases[] = {{"2026-11-05T09:00", "2026-11-05"},
                                                       {"2026-11-05", "2026-11-05"},
                                                       {"", ""},
                                                       {"123456789é!", "123456789é!"}};
  for (const auto& [date, day] : cases) EXPECT_EQ(item_day({.date = date}), day);
}

TEST(LibraryItem, FilesAreComparedByComponents) {
  const File file{"/a/b.mp4", Role::video};
  // Doubled slashes and a lone dot don't matter, but the case of the name and the role do.
  EXPECT_EQ(file, (File{"/a//./b.mp4", Role::video}));
  EXPECT_NE(file, (File{"/a/B.mp4", Role::video}));
  EXPECT_NE(file, (File{"/a/b.mp4", Role::clip}));
}

TEST(LibraryItem, MissingFiles) {
  const auto folder = test::make_folder("media", {{"here.mp4", ""}});
  const std::vector<File> files{{folder / "here.mp4"}, {folder / "gone.mp4"}};
  // The result points into the given list, so the list must outlive it.
  EXPECT_THAT(missing_item_files(files), testing::ElementsAre(&files[1]));
}

}  // namespace
}  // namespace hearthframe::library
