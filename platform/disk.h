#pragma once

// The system calls behind this layer's files, in one place where a test can stand in for them: make a
// read or a write fail as a broken or full disk would, watch a lock wait, let time pass for the file
// stamps, or end the process at a change. Disk itself makes the real calls; a test derives from it,
// overrides what it needs and installs it with ScopedDisk. The program installs none.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/never_destroyed.h"

struct stat;

namespace platform {

/// The system's calls, in its own terms: -1 with errno set on failure. Any thread may call them.
class Disk {
 public:
  constexpr Disk() = default;
  virtual ~Disk() = default;

  /// openat: `folder` is AT_FDCWD for a path.
  virtual int open(int folder, const char* path, int flags, mode_t mode);
  virtual ssize_t read(int file, void* bytes, size_t size);
  virtual ssize_t write(int file, const void* bytes, size_t size);
  /// fdatasync: the file's bytes on the disk.
  virtual int flush(int file);
  /// Where the system reports a delayed write's failure too.
  virtual int close(int file);
  /// renameat2 with its flags (RENAME_NOREPLACE); plain rename without any.
  virtual int rename(const char* from, const char* to, unsigned flags);
  virtual int unlink(const char* path);
  /// fstatat: `folder` is AT_FDCWD for a path; AT_SYMLINK_NOFOLLOW for the link itself.
  virtual int stat(int folder, const char* path, struct stat* status, int flags);
  /// An exclusive lock of the open file (flock), or of its bytes `first` to `last` (an open file
  /// description's lock); without `wait`, fails with EWOULDBLOCK or EAGAIN where it is held.
  virtual int lock(int file, std::optional<std::pair<uint32_t, uint32_t>> bytes, bool wait);
  /// What the file system stamps a change made now with, for telling a stamp that a later write in the
  /// same tick could keep (FileVersion::is_recent).
  virtual std::chrono::system_clock::time_point now();
  /// Told first of every change this layer makes to the file system.
  virtual void before_change() {}
};

namespace detail {
/// Never destroyed: a thread still at work as the process ends (one that reads what a command left
/// running writes, one of a pool's) may close a file after the other static objects are gone.
extern constinit base::NeverDestroyed<Disk> real_disk;
inline constinit std::atomic<Disk*> installed_disk{&real_disk.value};
}  // namespace detail

/// The installed disk: the system's own unless a test installed another.
inline Disk& disk() { return *detail::installed_disk.load(std::memory_order_acquire); }

/// Installs a disk for the whole process while it lives; `disk` must outlive it. Not to be nested
/// across threads: each restores the one it found.
class ScopedDisk {
 public:
  explicit ScopedDisk(Disk& disk) : previous_(detail::installed_disk.exchange(&disk)) {}
  ScopedDisk(const ScopedDisk&) = delete;
  ScopedDisk& operator=(const ScopedDisk&) = delete;
  ~ScopedDisk() { detail::installed_disk.store(previous_); }

 private:
  Disk* previous_;
};

}  // namespace platform
