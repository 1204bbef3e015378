/*
 * Makes a file's version stamp from what stat reports and judges whether the stamp is still too
 * fresh to rely on. The path form asks the installed disk, so a test's disk can decide what is
 * seen.
 */
#include "platform/file_versions.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/disk.h"

namespace platform {
namespace {

constexpr std::chrono::seconds kTimeTick{2};

int64_t nanoseconds(const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; }

}  // namespace

bool FileVersion::is_recent(std::chrono::system_clock::time_point then) const {
  // The later of the two times counts, as a program can set the modification time back. With a
  // newest time of 10 s, a `then` of 12 s is still recent and one of 13 s is not.
  const auto newest = std::chrono::nanoseconds(std::max(modified_ns, changed_ns));
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
             newest)) + kTimeTick >= then;
}

std::optional<FileVersion> file_version(const Path& path) {
  struct stat status;
  if (disk().stat(AT_FDCWD, path.c_str(), &status, 0) != 0) return std::nullopt;
  return file_version_of(status);
}

FileVersion file_version_of(const struct stat& status) {
  return FileVersion{
      .device = status.st_dev,
      .inode = status.st_ino,
      .size = static_cast<uint64_t>(status.st_size),
      .modified_ns = nanoseconds(status.st_mtim),
      .changed_ns = nanoseconds(status.st_ctim),
      .links = static_cast<uint64_t>(status.st_nlink),
  };
}

}  // namespace platform
