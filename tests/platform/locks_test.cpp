#include "platform/locks.h"

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "tests/support/fake_disk.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::must;

TEST(Locks, ALockHasOneHolder) {
  auto lock = must(try_lock_file("lock"));
  EXPECT_TRUE(lock);
  EXPECT_FALSE(must(try_lock_file("lock")));
  lock.reset();
  EXPECT_TRUE(must(try_lock_file("lock")));
}

/// Whether another thread's `take` waits for as long as `held` is held, and then gets the lock.
bool waits_for(FileLock& held, const std::function<Result<FileLock>()>& take) {
  test::WatchedLocks locks;
  std::atomic<bool> taken = false;
  std::jthread other([&] {
    const auto lock = must(take());
    taken = true;
  });
  // The other thread says how it began; one that waits cannot have it yet.
  const bool waited = locks.next() == test::WatchedLocks::Taking::after_waiting && !taken;
  held.reset();
  other.join();
  return waited && taken;
}

TEST(Locks, ALockIsWaitedForAndTakenAgainByItsHolder) {
  auto held = must(lock_file("folder/lock"));
  EXPECT_EQ(must(lock_file("folder/lock")), held);
  EXPECT_TRUE(waits_for(held, [] { return lock_file("folder/lock"); }));

  // Parts of one file: only a lock of the same part waits.
  auto part = must(lock_file_part("folder/lock", 7));
  std::jthread([] { must(lock_file_part("folder/lock", 8)); }).join();
  EXPECT_TRUE(waits_for(part, [] { return lock_file_part("folder/lock", 7); }));

  // Many parts at once: each of them waits, and a part between them, but none outside.
  auto several = must(lock_file_parts("folder/lock", 3, 9));
  EXPECT_EQ(must(lock_file_part("folder/lock", 5)), several);
  EXPECT_EQ(must(lock_file_parts("folder/lock", 4, 9)), several);
  EXPECT_FALSE(lock_file_parts("folder/lock", 8, 10));  // It would wait for itself.
  std::jthread([] { must(lock_file_part("folder/lock", 10)); }).join();
  EXPECT_TRUE(waits_for(several, [] { return lock_file_part("folder/lock", 6); }));
  auto one = must(lock_file_part("folder/lock", 12));
  EXPECT_TRUE(waits_for(one, [] { return lock_file_parts("folder/lock", 11, 20); }));
}

TEST(Locks, ALockIsKnownByItsFileHoweverItsPathIsWritten) {
  fs::create_directories("sub");
  fs::create_directory_symlink("sub", "link");
  // In a thread of its own, so that a lock that waits for itself fails the test rather than hang it.
  std::promise<std::vector<bool>> outcome;
  auto taken = outcome.get_future();
  std::thread([&outcome] {
    std::vector<bool> same;
    const auto held = must(lock_file("sub/x.lock"));
    const auto part = must(lock_file_part("sub/p.lock", 3));
    for (const Path& spelling : {Path("./sub/x.lock"), Path("sub//x.lock"), Path("link/x.lock"),
                                 fs::absolute("sub/../sub/x.lock")}) {
      same.push_back(must(lock_file(spelling)) == held);
    }
    same.push_back(must(lock_file_part("./link/p.lock", 3)) == part);
    outcome.set_value(same);
  }).detach();
  ASSERT_EQ(taken.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a lock waited for itself";
  EXPECT_THAT(taken.get(), testing::Each(true));
}

}  // namespace
}  // namespace platform
