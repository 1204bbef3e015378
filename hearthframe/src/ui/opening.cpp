/*
 * Spawns a coroutine that owns both functions by value, so they outlive the call, and awaits the
 * opener before it calls done.
 */
#include "hearthframe/src/ui/opening.h"

#include "webui/task.h"

namespace hearthframe {
namespace {

webui::Task<> opening_task(webui::Function<Result<>()> open, OpenDone done) {
  const Result<> outcome = AWAIT(webui::blocking([open] { return open(); }));
  done(outcome);
}

}  // namespace

void open_in_background(webui::Function<Result<>()> open, OpenDone done) {
  webui::spawn(opening_task(std::move(open), std::move(done)));
}

}  // namespace hearthframe
