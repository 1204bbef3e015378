#pragma once

namespace platform {

/// From now on, memory this process frees stays with it for its next allocations rather than going back
/// to the system at once. A server that builds answers of megabytes again and again would otherwise take
/// each one on fresh pages, every page a fault. What it holds at most is what it held before.
void keep_freed_memory();

}  // namespace platform
