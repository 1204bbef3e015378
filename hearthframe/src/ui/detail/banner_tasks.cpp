#include "hearthframe/src/ui/detail/banner_tasks.h"

#include <mutex>

#include "hearthframe/src/detail/usage_ping.h"
#include "hearthframe/src/detail/usage_statistics.h"
#include "hearthframe/src/restart_guard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "webui/window.h"

namespace hearthframe {
namespace {

using namespace std::chrono_literals;
using namespace webui;

constexpr auto kFirstCheck = 3s;
constexpr auto kCheckWake = 3600s;
constexpr auto kCheckEvery = 86'400s;
constexpr auto kProgressPause = 200ms;
constexpr auto kNoticeDelay = 4s;
constexpr auto kFirstPing = 10s;
constexpr auto kPingEvery = 300s;
constexpr int kBatchesPerCycle = 10;

struct FoundUpdate {
  UpdateOffer offer;
  bool installable = false;
};

std::optional<FoundUpdate> find_update() {
  auto offer = check_for_update();
  if (!offer) return std::nullopt;
  const bool installable = artifact_is_usable(*offer);
  return FoundUpdate{*std::move(offer), installable};
}

/// The installer's latest report, shared with the thread that installs.
class SharedProgress {
 public:
  void set(const InstallProgress& progress) {
    const std::lock_guard lock(mutex_);
    progress_ = progress;
  }
  InstallProgress get() const {
    const std::lock_guard lock(mutex_);
    return progress_;
  }

 private:
  mutable std::mutex mutex_;
  InstallProgress progress_;
};

/// False when the cycle is to end.
Task<bool> send_one_batch(platform::Path folder, uint64_t cycle_time) {
  // One batch at a time among all the windows, from taking its events to dropping the sent ones.
  platform::FileLock turn;
  while (true) {
    auto taken = try_usage_batch_turn(folder);
    if (!taken) co_return false;
    turn = *std::move(taken);
    if (turn) break;
    AWAIT(sleep_for(50ms));
  }
  const auto batch = take_usage_events(folder, cycle_time);
  if (!batch) co_return false;
  const bool sent = AWAIT(blocking([taken = *batch, cycle_time] { return send_usage_batch(taken, cycle_time); }));
  if (sent) drop_sent_usage_events(folder, batch->lines.size());
  co_return sent;
}

Task<> usage_ping_cycle() {
  const auto folder = usage_dir();
  if (!folder || !usage_enabled()) co_return;
  const uint64_t cycle_time = usage_clock();
  for (int batch = 0; batch < kBatchesPerCycle; ++batch) {
    const bool more = AWAIT(send_one_batch(*folder, cycle_time));
    if (!more) co_return;
  }
}

}  // namespace

Task<> update_check_task(Signal<std::optional<UpdateOffer>> offer, Signal<bool> installable,
                         Callback<std::string> update_handler, bool usage_switch) {
  std::optional<std::string> last_offered;
  AWAIT(sleep_for(kFirstCheck));
  while (true) {
    const auto found = AWAIT(blocking(find_update));
    if (found && found->offer.version != last_offered) {
      last_offered = found->offer.version;
      if (update_handler) {
        update_handler(found->offer.version);
      } else if (usage_switch) {
        record_usage_event(UsageEvent::update_offered(found->offer.version));
      }
      installable.set(found->installable);
      offer.set(found->offer);
    }
    const platform::Instant checked = platform::now();
    // Asleep, the computer may let a day pass between two wakes; a clock put back counts as a day.
    while (true) {
      AWAIT(sleep_for(kCheckWake));
      const auto now = platform::now();
      if (now < checked || now - checked >= kCheckEvery) break;
    }
  }
}

Task<> install_update_task(UpdateOffer offer, Signal<std::optional<InstallProgress>> progress,
                           Signal<std::optional<std::string>> error) {
  const auto shared = std::make_shared<SharedProgress>();
  auto download = blocking([offer, shared] {
    return download_update(offer, [shared](const InstallProgress& report) { shared->set(report); });
  });
  while (!download.ready()) {
    progress.set(shared->get());
    AWAIT(sleep_for(kProgressPause));
  }
  const auto verified = AWAIT(download);

  Result<> started = verified ? Result<>() : fail(verified.error());
  if (verified) {
    progress.set(InstallProgress{.stage = InstallProgress::Stage::installing});
    // A publish or a deploy cut off half-way would leave the site half-changed.
    auto waited = 0ms;
    while (restart_holds() > 0 && waited < kRestartPatience) {
      AWAIT(sleep_for(kProgressPause));
      waited += kProgressPause;
    }
    if (restart_holds() > 0) {
      (void)platform::remove_folder(verified->folder);
      started = fail("the app was still busy after 30 s; try again once its work is done");
    } else {
      // Here and not on the pool: no other work may start between the wait and the end.
      started = start_update_install(*verified);
    }
  }
  if (started) {
    // As if the user had closed the window: what is being edited is saved, and the program ends.
    close_window();
    co_return;
  }
  error.set(started.error().full());
  progress.set(std::nullopt);
}

Task<> notice_task(Signal<std::optional<Notice>> notice) {
  AWAIT(sleep_for(kNoticeDelay));
  auto found = AWAIT(blocking(find_notice));
  notice.set(std::move(found));
}

Task<> usage_ping_task(bool usage_switch, Signal<bool> show_consent) {
  if (!usage_switch) co_return;
  auto variables = AWAIT(blocking(load_env_snapshot));
  fill_env_snapshot(std::move(variables));
  if (first_app_start()) record_usage_event(UsageEvent::app_started());
  if (usage_consent() == Consent::undecided && !usage_opted_out()) show_consent.set(true);

  AWAIT(sleep_for(kFirstPing));
  while (true) {
    AWAIT(usage_ping_cycle());
    AWAIT(sleep_for(kPingEvery));
  }
}

}  // namespace hearthframe
