#include "platform/folder_watch.h"

#include <linux/magic.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace platform {
namespace {

constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

/// Changes kept while nobody takes them: past these, they count as lost, as the system's own would.
constexpr size_t kMostKept = 16384;

}  // namespace

struct FolderWatch::Queue {
  Descriptor notes;
  Descriptor wake;  ///< Tells the thread to end.
  const Telling telling;
  std::mutex mutex;
  Heard heard;  ///< Taken from the system, not yet by a caller.
  /// Told by_folder: where each watch's changes are in heard.folders, and the last change, as
  /// heard.changes would hold it, so that the changes are counted as they would be.
  std::map<int, size_t> folder_at;
  Change last;
  size_t told = 0;
  std::function<void()> tell;  ///< See tell_when_heard.
  std::thread taker;

  Queue(Descriptor notes, Descriptor wake, Telling telling)
      : notes(std::move(notes)), wake(std::move(wake)), telling(telling) {}

  /// A change as heard.changes would hold it: one right after the same is told once.
  void note(int watch, std::string_view file, bool gone) {
    if (telling == Telling::each_change) {
      if (heard.changes.empty() || heard.changes.back().watch != watch || heard.changes.back().file != file)
        heard.changes.push_back(Change{.watch = watch, .file = std::string(file)});
      heard.changes.back().gone = gone;
      if (heard.changes.size() > kMostKept) heard.lost = true;
      return;
    }
    if (told == 0 || last.watch != watch || last.file != file) {
      last.watch = watch;
      last.file = file;
      ++told;
    }
    auto [at, added] = folder_at.try_emplace(watch, heard.folders.size());
    if (added) heard.folders.push_back({.watch = watch});
    FolderChanges& folder = heard.folders[at->second];
    if (file.empty()) {
      folder.others = true;
    } else if (const auto known = folder.files.find(file); known != folder.files.end()) {
      known->second = gone;
    } else {
      folder.files.emplace(std::string(file), gone);
    }
    if (told > kMostKept) heard.lost = true;
  }

  /// What was heard, taken: from now on nothing is.
  Heard take() {
    folder_at.clear();
    told = 0;
    return std::exchange(heard, {});
  }
  ~Queue() {
    if (!taker.joinable()) return;
    const uint64_t one = 1;
    (void)!::write(wake.get(), &one, sizeof one);
    taker.join();
  }

  /// Reads what the system has noted, without waiting; the caller holds `mutex`. Whether there was any.
  bool take_notes() {
    alignas(inotify_event) std::array<char, 16384> buffer;
    bool took = false;
    for (;;) {
      const ssize_t got = ::read(notes.get(), buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EAGAIN: nothing more for now.
      took = true;
      for (size_t at = 0; at + sizeof(inotify_event) <= static_cast<size_t>(got);) {
        inotify_event event;
        std::memcpy(&event, buffer.data() + at, sizeof event);
        if (event.mask & IN_Q_OVERFLOW) heard.lost = true;
        if (event.wd >= 0 && !heard.lost) {
          constexpr uint32_t kNotAFile = IN_ISDIR | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
          std::string_view file;
          if (event.len > 0 && !(event.mask & kNotAFile)) {
            const char* name = buffer.data() + at + sizeof(inotify_event);
            file = std::string_view(name, ::strnlen(name, event.len));
          }
          // A file written whole is made, written, closed and renamed: five events of two names.
          note(event.wd, file, !file.empty() && (event.mask & (IN_DELETE | IN_MOVED_FROM)));
        }
        // Once any folder may have changed, which ones did tells nothing more.
        if (heard.lost) {
          heard.changes.clear();
          heard.folders.clear();
          folder_at.clear();
        }
        at += sizeof(inotify_event) + event.len;
      }
    }
    return took;
  }

  void take_as_they_come() {
    for (;;) {
      pollfd waiting[] = {{.fd = notes.get(), .events = POLLIN}, {.fd = wake.get(), .events = POLLIN}};
      if (::poll(waiting, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;  // The callers take them themselves.
      }
      if (waiting[1].revents != 0 || (waiting[0].revents & (POLLERR | POLLHUP | POLLNVAL))) return;
      // The changes of one save come together, and are taken in one go.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::function<void()> tell_now;
      {
        std::lock_guard lock(mutex);
        if (take_notes()) tell_now = tell;
      }
      if (tell_now) tell_now();
    }
  }
};

FolderWatch::FolderWatch(std::unique_ptr<Queue> queue) : queue_(std::move(queue)) {}
FolderWatch::FolderWatch(FolderWatch&&) noexcept = default;
FolderWatch& FolderWatch::operator=(FolderWatch&&) noexcept = default;
FolderWatch::~FolderWatch() = default;

std::optional<FolderWatch> FolderWatch::open(Telling telling) {
  const int notes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notes < 0) return std::nullopt;
  Descriptor own_notes(notes);
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) return std::nullopt;
  auto queue = std::make_unique<Queue>(std::move(own_notes), Descriptor(wake), telling);
  try {
    queue->taker = std::thread([raw = queue.get()] { raw->take_as_they_come(); });
  } catch (const std::system_error&) {
    // No thread to spare: each call takes what the system noted.
  }
  return FolderWatch(std::move(queue));
}

std::optional<int> FolderWatch::watch(const Path& folder) {
  const int watch = ::inotify_add_watch(queue_->notes.get(), folder.c_str(), kChanges);
  if (watch < 0) return std::nullopt;
  return watch;
}

void FolderWatch::unwatch(int watch) { ::inotify_rm_watch(queue_->notes.get(), watch); }

FolderWatch::Heard FolderWatch::take_changes() {
  std::lock_guard lock(queue_->mutex);
  queue_->take_notes();
  return queue_->take();
}

void FolderWatch::tell_when_heard(std::function<void()> tell) {
  std::lock_guard lock(queue_->mutex);
  queue_->tell = std::move(tell);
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
