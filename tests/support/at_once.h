#pragma once

// For tests of writers that race: runs `write(0)` ... `write(writers - 1)` on threads of their own, let
// go at the same moment, and waits for all of them.

#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace test {

inline void at_once(int writers, const std::function<void(int writer)>& write) {
  std::latch start(writers);
  std::vector<std::jthread> threads;
  for (int writer = 0; writer < writers; ++writer) {
    threads.emplace_back([&, writer] {
      start.arrive_and_wait();
      write(writer);
    });
  }
}

}  // namespace test
