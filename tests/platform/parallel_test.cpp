#include "platform/parallel.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The pool's threads take each index once, at most as many at a time as asked, from calls made one
// after another, from inside a call's work, and from several threads at once.
TEST(ParallelFor, CallsTheWorkOnceForEachIndexOnAsManyThreadsAsAsked) {
  const auto check = [](size_t count, size_t threads) {
    std::vector<std::atomic<int>> calls(count);
    std::mutex mutex;
    std::set<std::thread::id> seen;
    std::atomic<size_t> running = 0, most = 0;
    parallel_for(count, threads, [&](size_t index) {
      const size_t now = ++running;
      for (size_t known = most; now > known && !most.compare_exchange_weak(known, now);) {
      }
      ++calls[index];
      {
        const std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
      }
      std::this_thread::yield();
      --running;
    });
    for (size_t index = 0; index < count; ++index) EXPECT_EQ(calls[index], 1) << index << " of " << count;
    EXPECT_LE(most, std::max<size_t>(threads, 1)) << count;
    EXPECT_LE(seen.size(), std::max<size_t>(threads, 1)) << count;
  };
  for (const auto& [count, threads] :
       {std::pair<size_t, size_t>{0, 4}, {1, 4}, {1000, 1}, {1000, 4}, {1000, 16}, {3, 16}}) {
    check(count, threads);
  }

  std::atomic<size_t> inner = 0;
  parallel_for(8, 4, [&](size_t) { parallel_for(100, 4, [&](size_t) { ++inner; }); });
  EXPECT_EQ(inner, 800u);

  std::atomic<size_t> together = 0;
  {
    std::vector<std::jthread> callers;
    for (int caller = 0; caller < 6; ++caller) {
      callers.emplace_back([&] {
        for (int round = 0; round < 50; ++round) parallel_for(64, 4, [&](size_t) { ++together; });
      });
    }
  }
  EXPECT_EQ(together, 6u * 50 * 64);
}

// A job that asks for many threads gets them all at once, though its caller wakes only a few: each index
// here waits until every thread asked for is in the work together.
TEST(ParallelFor, EveryThreadAskedForJoinsTheWork) {
  for (const size_t threads : {2, 3, 8, 14}) {
    std::atomic<size_t> inside = 0;
    std::atomic<bool> all_met = true;
    parallel_for(threads, threads, [&](size_t) {
      ++inside;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (inside < threads) {
        if (std::chrono::steady_clock::now() > deadline) {
          all_met = false;
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
    EXPECT_TRUE(all_met) << threads << " threads asked for, " << inside << " came";
  }
}

// The call returns only once its helpers are done, when the caller's share throws too.
TEST(ParallelFor, AThrowingCallerWaitsForItsHelpers) {
  const auto caller = std::this_thread::get_id();
  std::atomic<size_t> done = 0;
  EXPECT_THROW(parallel_for(64, 4,
                            [&](size_t index) {
                              if (std::this_thread::get_id() == caller && index > 0) throw std::runtime_error("no");
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              ++done;
                            }),
               std::runtime_error);
  const size_t at_return = done;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(done, at_return);
}

}  // namespace
}  // namespace platform
