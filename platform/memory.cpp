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
    // A heap grows by 16 MiB at a time. A thread's heap would otherwise be given each page as it is
    // wanted, each a change of the process's mappings that holds up every other thread's page faults:
    // 2,500 of them in a first load of 10,000 posts. Pages never touched cost no memory.
    mallopt(M_TOP_PAD, 16 << 20);
  });
}

}  // namespace platform
