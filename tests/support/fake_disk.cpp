/*
 * Each override changes one aspect of a file call and leaves the rest to platform::Disk, so tests
 * still work on real files. PassingTime adds the passes to the stamps it reports, FailingDisk
 * answers one kind of call with an error, and WatchedLocks records how a lock was obtained before
 * it blocks.
 */
#include "tests/support/fake_disk.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <thread>

namespace test {
namespace {

int64_t nanoseconds(const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; }

// Undoes `nanoseconds`: 1'500'000'000 becomes 1 s and 500'000'000 ns.
timespec timespec_of(int64_t ns) { return {ns / 1'000'000'000LL, ns % 1'000'000'000LL}; }

int64_t clock_ns(clockid_t clock) {
  timespec time;
  ::clock_gettime(clock, &time);
  return nanoseconds(time);
}

}  // namespace

void PassingTime::pass(std::chrono::nanoseconds amount) {
  const int64_t from = clock_ns(CLOCK_REALTIME);
  {
    const std::scoped_lock lock(mutex_);
    passes_.push_back({from, amount.count()});
  }
  // The system stamps most changes with its coarse clock, which may still be in a tick that began before
  // `from`: a change made now would count as made before the pass. So the pass ends with that tick.
  while (clock_ns(CLOCK_REALTIME_COARSE) < from) std::this_thread::yield();
}

int64_t PassingTime::moved_ns(int64_t at_ns) {
  const std::scoped_lock lock(mutex_);
  int64_t moved = 0;
  // Passes add up. With passes of 10 at moment 100 and of 5 at 200, a stamp of 50 stays, 150
  // becomes 160 and 250 becomes 265.
  for (const Pass& pass : passes_) moved += at_ns >= pass.from_ns ? pass.amount_ns : 0;
  return moved;
}

std::chrono::system_clock::time_point PassingTime::now() {
  const auto real = Disk::now();
  const int64_t real_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(real.time_since_epoch()).count();
  return real + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::nanoseconds(moved_ns(real_ns)));
}

int PassingTime::stat(int folder, const char* path, struct stat* status, int flags) {
  const int outcome = Disk::stat(folder, path, status, flags);
  if (outcome == 0) {
    // The lookup needs the real stamp, as `from_ns` is on the system's clock. The access time is
    // not moved.
    status->st_mtim = timespec_of(nanoseconds(status->st_mtim) + moved_ns(nanoseconds(status->st_mtim)));
    status->st_ctim = timespec_of(nanoseconds(status->st_ctim) + moved_ns(nanoseconds(status->st_ctim)));
  }
  return outcome;
}

int FailingDisk::failed() {
  errno = error_;
  return -1;
}

ssize_t FailingDisk::read(int file, void* bytes, size_t size) {
  return call_ == DiskCall::read ? failed() : Disk::read(file, bytes, size);
}

ssize_t FailingDisk::write(int file, const void* bytes, size_t size) {
  return call_ == DiskCall::write ? failed() : Disk::write(file, bytes, size);
}

int FailingDisk::flush(int file) { return call_ == DiskCall::flush ? failed() : Disk::flush(file); }

int FailingDisk::close(int file) {
  // The real close comes first, so that the descriptor is released even when a failure is
  // reported; `failed` then sets errno last.
  const int outcome = Disk::close(file);
  return call_ == DiskCall::close ? failed() : outcome;
}

int FailingDisk::rename(const char* from, const char* to, unsigned flags) {
  return call_ == DiskCall::rename ? failed() : Disk::rename(from, to, flags);
}

int WatchedLocks::lock(int file, std::optional<std::pair<uint32_t, uint32_t>> bytes, bool wait) {
  if (!wait) return Disk::lock(file, bytes, false);
  const bool at_once = Disk::lock(file, bytes, false) == 0;
  // These three codes mean that another holder has the lock. Any other error is returned with its
  // errno and is not recorded.
  if (!at_once && errno != EWOULDBLOCK && errno != EAGAIN && errno != EACCES) return -1;
  {
    const std::scoped_lock lock(mutex_);
    takings_.push_back(at_once ? Taking::at_once : Taking::after_waiting);
  }
  // Told before the blocking call below and with the mutex released, so `next` can report a lock
  // that is still waiting.
  told_.notify_all();
  return at_once ? 0 : Disk::lock(file, bytes, true);
}

std::optional<WatchedLocks::Taking> WatchedLocks::next(std::chrono::seconds patience) {
  std::unique_lock lock(mutex_);
  if (!told_.wait_for(lock, patience, [&] { return !takings_.empty(); })) return std::nullopt;
  const Taking taking = takings_.front();
  takings_.erase(takings_.begin());
  return taking;
}

}  // namespace test
