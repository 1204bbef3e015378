/*
 * Hands closures to GLib as heap pointers that are freed after their one run, and runs blocking
 * jobs on a thread pool. A pool thread does the work, then queues the completion for the main
 * loop. A counter goes up before a push and down after that queueing, and wait_for_pool polls it.
 */
#include "webui/gtk/main_loop.h"

#include <glib.h>

#include <atomic>
#include <thread>

namespace webui::gtk {
namespace {

using Action = Function<void()>;

/// Jobs mostly wait, for a command or a server, so there may be many more of them than cores.
constexpr int most_pool_threads = 64;

std::atomic<int> unfinished_jobs = 0;

struct Job {
  Action work;
  Action done;
};

gboolean run_and_delete(gpointer action) {
  (*std::unique_ptr<Action>(static_cast<Action*>(action)))();
  return G_SOURCE_REMOVE;
}

void work_on(gpointer data, gpointer) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  job->work();
  run_when_idle([job = std::move(job)] { job->done(); });
  // Counted down after the queueing, so at zero no completion is still to be queued, though some
  // may not have run.
  --unfinished_jobs;
}

}  // namespace

void run_when_idle(Action action) { g_idle_add(run_and_delete, new Action(std::move(action))); }

void run_after(std::chrono::milliseconds delay, Action action) {
  // GLib takes an unsigned int, so a longer delay is cut to G_MAXUINT milliseconds, about 49 days.
  g_timeout_add(std::min<std::int64_t>(delay.count(), G_MAXUINT), run_and_delete,
                new Action(std::move(action)));
}

void run_on_pool(Action job, Action done) {
  static GThreadPool* pool = g_thread_pool_new(work_on, nullptr, most_pool_threads, false, nullptr);
  ++unfinished_jobs;
  g_thread_pool_push(pool, new Job{std::move(job), std::move(done)}, nullptr);
}

bool wait_for_pool(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (unfinished_jobs > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return unfinished_jobs == 0;
}

}  // namespace webui::gtk
