#pragma once

namespace platform {

/// Where `descriptor` is a pipe, gives it room for up to 1 MiB (the most a process may ask for on a
/// system left as it comes) rather than 64 KiB, so that megabytes written to it go in a few writes, not
/// one a reader's turn every 64 KiB. Anything else, or a refusal, leaves it as it was.
void widen_pipe(int descriptor);

}  // namespace platform
