#pragma once

// Stand-ins for the system's file calls (platform::Disk), each installed for the whole process while it
// lives: time that passes for the file stamps, calls that fail as a full or broken disk would, and locks
// that tell when they wait.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/disk.h"

namespace test {

/// Lets time pass for the file stamps without waiting. `pass(amount)` moves the disk's clock
/// (Disk::now) on by `amount`, so what was changed before is that much older; what is changed after is
/// stamped on the moved clock, as new as ever. No stamp changes at a pass: a pass ends with the
/// system's tick (a few milliseconds), so that no change falls into the tick of one.
class PassingTime : public platform::Disk {
 public:
  void pass(std::chrono::nanoseconds amount);

  std::chrono::system_clock::time_point now() override;
  int stat(int folder, const char* path, struct stat* status, int flags) override;

 private:
  struct Pass {
    int64_t from_ns;  ///< The system's clock at the pass: stamps from then on are moved.
    int64_t amount_ns;
  };
  /// How far the clock has moved at a moment of the system's clock.
  int64_t moved_ns(int64_t at_ns);

  std::mutex mutex_;
  std::vector<Pass> passes_;
  platform::ScopedDisk installed_{*this};
};

/// A read, or one of the calls on a file's way to its place.
enum class DiskCall { read, write, flush, close, rename };

/// Fails every call of one kind with `error` (as ENOSPC or EIO) while it lives; a close still closes.
class FailingDisk : public platform::Disk {
 public:
  FailingDisk(DiskCall call, int error) : call_(call), error_(error) {}

  ssize_t read(int file, void* bytes, size_t size) override;
  ssize_t write(int file, const void* bytes, size_t size) override;
  int flush(int file) override;
  int close(int file) override;
  int rename(const char* from, const char* to, unsigned flags) override;

 private:
  int failed();

  const DiskCall call_;
  const int error_;
  platform::ScopedDisk installed_{*this};
};

/// Tells how each lock that is waited for was taken: a lock first tries without waiting, and reports
/// whether it then had to wait.
class WatchedLocks : public platform::Disk {
 public:
  enum class Taking { at_once, after_waiting };

  int lock(int file, std::optional<std::pair<uint32_t, uint32_t>> bytes, bool wait) override;
  /// How the next waited-for lock began to be taken; none when none began within `patience`, so
  /// that a lock that never comes fails a test rather than hang it.
  std::optional<Taking> next(std::chrono::seconds patience = std::chrono::seconds(10));

 private:
  std::mutex mutex_;
  std::condition_variable told_;
  std::vector<Taking> takings_;
  platform::ScopedDisk installed_{*this};
};

}  // namespace test
