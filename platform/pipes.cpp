#include "platform/pipes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

void widen_pipe(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  // A pipe already as wide or wider keeps its room.
  constexpr int kRoom = 1 << 20;
  if (::fcntl(descriptor, F_GETPIPE_SZ) < kRoom) (void)::fcntl(descriptor, F_SETPIPE_SZ, kRoom);
}

}  // namespace platform
