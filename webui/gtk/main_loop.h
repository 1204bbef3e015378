#pragma once

// Work for GLib's main loop, and the threads that work beside it.

#include <chrono>

#include "webui/function.h"

namespace webui::gtk {

/// Runs `action` once the loop has dealt with input and drawing.
void run_when_idle(Function<void()> action);
void run_after(std::chrono::milliseconds delay, Function<void()> action);

/// Runs `job` on the blocking pool, then `done` in the main loop, which destroys both.
void run_on_pool(Function<void()> job, Function<void()> done);
/// Whether the pool ran out of jobs within `patience`.
bool wait_for_pool(std::chrono::milliseconds patience);

}  // namespace webui::gtk
