#include "platform/locks.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/disk.h"
#include "platform/files.h"

namespace platform {

Result<FileLock> try_lock_file(const Path& path) {
  if (!path_exists(path)) before_file_change();
  auto file = TRY(open_file(path, O_RDWR | O_CREAT));
  if (disk().lock(file.get(), std::nullopt, false) == 0) return std::make_shared<Descriptor>(std::move(file));
  if (errno == EWOULDBLOCK) return FileLock();
  return system_failure();
}

namespace {

/// A lock that this thread holds: of the whole file, or of the bytes `first` to `last`.
struct HeldLock {
  /// The file's device and inode: one file has many spellings ("sub/x.lock", "./sub/x.lock", links).
  std::pair<dev_t, ino_t> file;
  std::optional<std::pair<uint32_t, uint32_t>> bytes;
  std::weak_ptr<const void> lock;
};

std::vector<HeldLock>& held_locks() {
  thread_local std::vector<HeldLock> held;
  std::erase_if(held, [](const HeldLock& entry) { return entry.lock.expired(); });
  return held;
}

Result<Descriptor> open_lock_file(const Path& path) {
  if (path.has_parent_path()) TRY(create_folders(path.parent_path()));
  if (!path_exists(path)) before_file_change();
  return open_file(path, O_RDWR | O_CREAT);
}

/// Waits for the lock of the whole file, or of some of its bytes, and counts it as held by this thread.
/// Locks of bytes are held by the open file, as flock's are, so that threads of one process wait for
/// each other too.
Result<FileLock> wait_for_lock(const Path& path, std::optional<std::pair<uint32_t, uint32_t>> bytes) {
  auto file = TRY(open_lock_file(path));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return system_failure();
  const std::pair identity{status.st_dev, status.st_ino};
  auto& held = held_locks();
  for (const auto& entry : held) {
    if (entry.file != identity || entry.bytes.has_value() != bytes.has_value()) continue;
    if (!bytes) return entry.lock.lock();
    const bool within = entry.bytes->first <= bytes->first && bytes->second <= entry.bytes->second;
    if (within) return entry.lock.lock();
    // It would wait for itself.
    if (entry.bytes->first <= bytes->second && bytes->first <= entry.bytes->second)
      return fail("some of these locks are held already");
  }

  if (TEMP_FAILURE_RETRY(disk().lock(file.get(), bytes, true)) != 0) return system_failure();
  FileLock lock = std::make_shared<Descriptor>(std::move(file));
  held.push_back({identity, bytes, lock});
  return lock;
}

}  // namespace

Result<FileLock> lock_file(const Path& path) { return wait_for_lock(path, std::nullopt); }

Result<FileLock> lock_file_part(const Path& path, uint32_t part) { return wait_for_lock(path, std::pair(part, part)); }

Result<FileLock> lock_file_parts(const Path& path, uint32_t first, uint32_t last) {
  if (last < first) return fail("no parts to lock");
  return wait_for_lock(path, std::pair(first, last));
}

}  // namespace platform
