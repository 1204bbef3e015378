#include "platform/signals.h"

#include <csignal>

namespace platform {

// A handler rather than SIG_IGN, which child processes would inherit.
void survive_closed_pipes() {
  std::signal(SIGPIPE, [](int) {});
}

}  // namespace platform
