/*
 * Runs what the runtime asked for on the calling thread: a due flush goes before waiting jobs, and
 * timers fire only as virtual time advances.
 */
#include "webui/headless/page.h"

#include <stdexcept>

namespace webui::headless {

void Page::settle() {
  constexpr int most_steps = 1000;
  for (int step = 0; step < most_steps; ++step) {
    // Cleared before the flush, so that a wake() during it leads to another step.
    if (std::exchange(flush_due, false)) {
      runtime.flush();
    } else if (!jobs_held && !jobs.empty()) {
      // On this thread, so that tests see one order of events on every run.
      for (const auto& [job, done] : std::exchange(jobs, {})) {
        job();
        done();
      }
    } else {
      return;
    }
  }
  throw std::runtime_error(
      "the page does not settle: does an effect or a render write a cell that it reads?");
}

void Page::advance(std::chrono::milliseconds duration) {
  settle();
  const auto end = now + duration;
  while (!timers.empty() && timers.begin()->first <= end) {
    auto timer = timers.extract(timers.begin());
    // The clock stops at each timer, so a 10 ms timer started by this one is due 10 ms from here,
    // and still fires in this call if that is not past `end`.
    now = timer.key();
    timer.mapped()();
    settle();
  }
  now = end;
}

void Page::apply(std::span<const Edit> batch) {
  for (const Edit& edit : batch) dom.apply(edit);
  edits.insert(edits.end(), batch.begin(), batch.end());
}

Result<> Page::set_clipboard_text(const std::string& text) {
  if (clipboard_failure) return fail(*clipboard_failure);
  clipboard = text;
  return {};
}

}  // namespace webui::headless
