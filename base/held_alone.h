#pragma once

// Changing in place what a std::shared_ptr holds, once no other share of it is left.

#include <atomic>
#include <memory>

namespace base {

/// Whether `held` is the only share of what it points to, for a thread about to change that in place.
/// `use_count` alone reads the count without ordering: what another thread did through a share it let
/// go a moment ago need not be visible yet. Where it is the only share, the count is read again with
/// acquire order, so that all done through the other shares happened before the change.
template <class T>
bool held_alone(const std::shared_ptr<T>& held) {
  if (held.use_count() != 1) return false;
#if defined(__SANITIZE_THREAD__)
  // The thread sanitizer sees no fences: a share taken and let go is an acquiring change of the count.
  std::shared_ptr<T>(held).reset();
#else
  std::atomic_thread_fence(std::memory_order_acquire);
#endif
  return true;
}

}  // namespace base
