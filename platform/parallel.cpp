#include "platform/parallel.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

size_t usable_cores() {
  static const size_t cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<size_t>(CPU_COUNT(&set));
    return static_cast<size_t>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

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
