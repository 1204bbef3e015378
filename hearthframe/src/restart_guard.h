#pragma once

// Work that ending the program would cut off half-way, such as a publish or a deploy. An update that
// restarts the program waits while any is under way.

#include <memory>

namespace hearthframe {

/// Held for as long as the work runs; copies share one hold. Any thread may hold one.
using RestartGuard = std::shared_ptr<const void>;
[[nodiscard]] RestartGuard hold_off_restart();

/// How many holds there are now.
int restart_holds();

}  // namespace hearthframe
