#include "platform/open_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <filesystem>
#include <map>

#include "platform/disk.h"
#include "platform/files.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::must;

// A file read through its open folder has the bytes and the stamp that reading it by its path gives.
TEST(OpenFolder, ReadsItsFilesAsTheirPathsReadAndStampsThem) {
  const std::string large(3 * 4096 + 17, 'x');
  const Path folder = test::make_folder("d", {{"a.md", "---\ntitle: A\n---\nBody.\n"},
                                              {"empty.md", ""},
                                              {"large.md", large},
                                              {"trip/index.md", "In a bundle."}});
  fs::create_symlink("a.md", folder / "link.md");
  const auto opened = must(OpenFolder::open(folder));
  for (const auto* name : {"a.md", "empty.md", "large.md", "trip/index.md", "link.md"}) {
    std::optional<FileVersion> version;
    EXPECT_EQ(must(opened.read_bytes(name, &version)), must(read_bytes(folder / name))) << name;
    EXPECT_EQ(version, file_version(folder / name)) << name;
  }
  EXPECT_EQ(must(opened.read_bytes("large.md")).size(), large.size());
}

TEST(OpenFolder, ReadsNoFolderPipeOrMissingFileAndLeavesTheirStamp) {
  const Path folder = test::make_folder("d", {{"secret", "old"}, {"sub/", ""}});
  ::mkfifo((folder / "pipe.md").c_str(), 0600);  // Read, it would wait for a writer for ever.
  const auto opened = must(OpenFolder::open(folder));
  const std::string disguised = std::string("secret") + '\0' + ".md";
  for (const std::string& name :
       {std::string("sub"), std::string("pipe.md"), std::string("missing.md"), disguised}) {
    std::optional<FileVersion> version;
    EXPECT_FALSE(opened.read_bytes(name, &version)) << name;
    EXPECT_EQ(version, std::nullopt) << name;
  }
  EXPECT_TRUE(opened.read_bytes("missing.md").error().not_found());
}

/// Refuses to open a file without updating its time of access, as the system does for a file of another
/// owner, and counts the opens.
class NotTheOwner : public Disk {
 public:
  int open(int folder, const char* path, int flags, mode_t mode) override {
    ++opens;
    if (flags & O_NOATIME) {
      errno = EPERM;
      return -1;
    }
    return Disk::open(folder, path, flags, mode);
  }
  int opens = 0;

 private:
  ScopedDisk installed_{*this};
};

// A post read, just written or long unread, keeps its time of access: the system would write its inode
// again for it. Where the system does not let the process ask that, the file is read all the same.
TEST(OpenFolder, ReadsAFileLeavingItsTimeOfAccess) {
  const Path folder = test::make_folder("d", {{"a.md", "A"}, {"b.md", "B"}});
  const auto accessed = [&](const char* name) {
    struct stat status;
    EXPECT_EQ(::stat((folder / name).c_str(), &status), 0);
    return status.st_atim.tv_sec;
  };
  // Two days ago, older than the modification: a read would move it on under relatime.
  const timespec long_ago[] = {{.tv_sec = ::time(nullptr) - 2 * 86400, .tv_nsec = 0}, {.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
  for (const char* name : {"a.md", "b.md"}) ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), long_ago, 0), 0);
  const auto before = accessed("a.md");
  const auto opened = must(OpenFolder::open(folder));
  EXPECT_EQ(must(opened.read_bytes("a.md")), "A");
  EXPECT_EQ(must(read_bytes(folder / "b.md")), "B");
  EXPECT_EQ(accessed("a.md"), before);
  EXPECT_EQ(accessed("b.md"), before);

  NotTheOwner disk;
  EXPECT_EQ(must(opened.read_bytes("a.md")), "A");
  EXPECT_EQ(must(read_bytes(folder / "b.md")), "B");
  EXPECT_EQ(disk.opens, 4);
}

// An entry's kind is its own, a link not followed, whether asked for by name or told by a listing; a
// name that a listing may not hold (a path below the folder, a name cut short by a NUL) tells nothing.
TEST(OpenFolder, TellsEachEntrysOwnKindByNameAndInOneListing) {
  const Path folder = test::make_folder("d", {{"a.md", "A"}, {"sub/index.md", "B"}});
  fs::create_symlink("a.md", folder / "link.md");
  fs::create_symlink("sub", folder / "folder-link");
  ::mkfifo((folder / "pipe.md").c_str(), 0600);
  using Kind = OpenFolder::Kind;
  const std::map<std::string, Kind> kinds = {{"a.md", Kind::file},          {"sub", Kind::folder},
                                             {"link.md", Kind::link},       {"folder-link", Kind::link},
                                             {"pipe.md", Kind::other}};
  const auto opened = must(OpenFolder::open(folder));
  for (const auto& [name, kind] : kinds) EXPECT_EQ(opened.kind(name), kind) << name;
  EXPECT_EQ(opened.kind("missing.md"), Kind::missing);
  for (const std::string& name : {std::string("sub/index.md"), std::string(""), std::string("a.md\0x", 6)}) {
    EXPECT_EQ(opened.kind(name), std::nullopt) << name;
  }

  std::map<std::string, Kind> listed;
  must(opened.each_entry([&](std::string_view name, std::optional<Kind> kind) {
    EXPECT_TRUE(kind) << name;
    listed.emplace(name, kind.value_or(Kind::missing));
  }));
  EXPECT_EQ(listed, kinds);
}

}  // namespace
}  // namespace platform
