#include "platform/memory.h"

#include <malloc.h>

#include <mutex>

namespace platform {

void keep_freed_memory() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Blocks up to 32 MiB come from the allocator's heaps rather than a mapping of their own that is
    // unmapped when freed, and the free top of a heap goes back to the system only past 64 MiB. Both
    // are settings of the whole process.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  });
}

}  // namespace platform
