#include "platform/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

/// Threads kept for parallel_for from the first call that wants them to the end of the process: a
/// server answers call after call, and a thread started for each call costs more than its share of
/// a small one, the system's handling of memory for every other thread among it.
class Pool {
 public:
  /// Never destroyed: its threads wait for work until the process ends.
  static Pool& shared() {
    static auto* const pool = new Pool;
    return *pool;
  }

  /// Calls `take_work` on the caller's thread and on up to `helpers` of the pool's at once, and returns
  /// when every call has.
  void run(size_t helpers, const std::function<void()>& take_work) {
    std::list<Job>::iterator job;
    size_t wake = 0;
    {
      const std::lock_guard lock(mutex_);
      job = jobs_.insert(jobs_.end(), Job{.work = &take_work, .wanted = helpers, .to_wake = helpers});
      start_threads(helpers);
      wake = job->take_wakes();
    }
    // The caller wakes only the first few; each that joins wakes a few more. A wake is a system call
    // that costs the waker several microseconds, and thirteen of them in turn held up the caller's own
    // share of the work, and with it the answer.
    for (size_t woken = 0; woken < wake; ++woken) offered_.notify_one();
    // Also when the work throws: the helpers still use what the caller's frame holds.
    const struct Finish {
      Pool& pool;
      std::list<Job>::iterator job;
      ~Finish() {
        std::unique_lock lock(pool.mutex_);
        job->wanted = 0;  // The work is done: a thread that comes now would find none.
        job->to_wake = 0;
        pool.finished_.wait(lock, [&] { return job->running == 0; });
        pool.jobs_.erase(job);
      }
    } finish{*this, job};
    take_work();
  }

 private:
  struct Job {
    const std::function<void()>* work;
    size_t wanted;  ///< Threads that may still join.
    size_t to_wake;  ///< Of those, the ones no thread was woken for yet.
    size_t running = 0;

    /// How many waiting threads a thread that starts on the job wakes for it: each woken one wakes as
    /// many, so that all are woken in a few rounds.
    size_t take_wakes() {
      const size_t wake = std::min<size_t>(to_wake, 2);
      to_wake -= wake;
      return wake;
    }
  };

  /// Enough threads for `helpers` at once; the ones that did start share the work when the system
  /// refuses more.
  void start_threads(size_t helpers) {
    try {
      for (; threads_ < helpers; ++threads_) std::thread([this] { serve(); }).detach();
    } catch (const std::system_error&) {
    }
  }

  void serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      std::list<Job>::iterator job;
      offered_.wait(lock, [&] {
        job = std::ranges::find_if(jobs_, [](const Job& each) { return each.wanted > 0; });
        return job != jobs_.end();
      });
      --job->wanted;
      ++job->running;
      const size_t wake = job->take_wakes();
      lock.unlock();
      for (size_t woken = 0; woken < wake; ++woken) offered_.notify_one();
      (*job->work)();
      lock.lock();
      if (--job->running == 0) finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable offered_;
  std::condition_variable finished_;
  std::list<Job> jobs_;  ///< A list, so that a job stays where it is while others come and go.
  size_t threads_ = 0;
};

}  // namespace

size_t usable_cores() {
  static const size_t cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<size_t>(CPU_COUNT(&set));
    return static_cast<size_t>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

void parallel_for(size_t count, size_t max_threads, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  const std::function<void()> take_work = [&] {
    for (size_t index = next++; index < count; index = next++) work(index);
  };
  const size_t helpers = std::min(count, max_threads);
  if (helpers <= 1) return take_work();
  Pool::shared().run(helpers - 1, take_work);
}

void let_go(std::shared_ptr<const void> held) {
  struct Going {
    std::mutex mutex;
    std::condition_variable more;
    std::vector<std::shared_ptr<const void>> held;
  };
  // Never destroyed: its thread waits for more until the process ends. Where the system starts no
  // thread, what goes is freed here.
  static Going* const going = []() -> Going* {
    auto* const made = new Going;
    try {
      std::thread([made] {
        std::unique_lock lock(made->mutex);
        while (true) {
          made->more.wait(lock, [&] { return !made->held.empty(); });
          auto taken = std::move(made->held);
          made->held.clear();
          lock.unlock();
          taken.clear();
          lock.lock();
        }
      }).detach();
    } catch (const std::system_error&) {
      delete made;
      return nullptr;
    }
    return made;
  }();
  if (!going) return;
  {
    const std::lock_guard lock(going->mutex);
    going->held.push_back(std::move(held));
  }
  going->more.notify_one();
}

}  // namespace platform
