#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  const auto take_work = [&] {
    for (size_t index = next++; index < count; index = next++) work(index);
  };
  std::vector<std::jthread> helpers;
  try {
    while (helpers.size() + 1 < std::min(count, max_threads)) helpers.emplace_back(take_work);
  } catch (const std::system_error&) {
    // The threads that did start share the work.
  }
  take_work();
}

}  // namespace platform
