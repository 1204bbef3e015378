#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

/// The processors this process may run on (as `taskset` or a container leaves them), at least 1: more
/// threads than these only wait for each other, and for the allocator's locks.
size_t usable_cores();

/// Calls `work` once with each index below `count`, on at most `max_threads` threads (the caller's
/// among them), and returns when all calls have.
void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work);

/// Takes `held` apart on a thread kept for it, so that the caller goes on to what it is waited for: a
/// large structure is many frees. Where the system starts no thread, it is taken apart here.
void let_go(std::shared_ptr<const void> held);

}  // namespace platform
