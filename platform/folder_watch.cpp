#include "platform/folder_watch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <array>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

std::optional<FolderWatch> FolderWatch::open() {
  const int queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (queue < 0) return std::nullopt;
  return FolderWatch(Descriptor(queue));
}

std::optional<int> FolderWatch::watch(const Path& folder) {
  const int watch = ::inotify_add_watch(queue_.get(), folder.c_str(), kChanges);
  if (watch < 0) return std::nullopt;
  return watch;
}

void FolderWatch::unwatch(int watch) { ::inotify_rm_watch(queue_.get(), watch); }

FolderWatch::Heard FolderWatch::take_changes() {
  Heard heard;
  alignas(inotify_event) std::array<char, 16384> buffer;
  for (;;) {
    const ssize_t got = ::read(queue_.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EAGAIN: nothing more for now.
    for (size_t at = 0; at + sizeof(inotify_event) <= static_cast<size_t>(got);) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      if (event.mask & IN_Q_OVERFLOW) heard.lost = true;
      if (event.wd >= 0) {
        constexpr uint32_t kNotAFile = IN_ISDIR | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
        std::string_view file;
        if (event.len > 0 && !(event.mask & kNotAFile)) {
          const char* name = buffer.data() + at + sizeof(inotify_event);
          file = std::string_view(name, ::strnlen(name, event.len));
        }
        // A file written whole is made, written, closed and renamed: five events of two names.
        if (heard.changes.empty() || heard.changes.back().watch != event.wd || heard.changes.back().file != file)
          heard.changes.push_back(Change{.watch = event.wd, .file = std::string(file)});
      }
      at += sizeof(inotify_event) + event.len;
    }
  }
  return heard;
}

std::optional<std::pair<uint64_t, uint64_t>> folder_identity(const Path& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return std::pair<uint64_t, uint64_t>(status.st_dev, status.st_ino);
}

bool hears_every_change(const Path& folder) {
  struct statfs system;
  if (::statfs(folder.c_str(), &system) != 0) return false;
  switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

}  // namespace platform
