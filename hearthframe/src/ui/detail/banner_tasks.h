#pragma once

// The background work behind the banners. Each task writes the banners' cells and nothing else.

#include <optional>
#include <string>

#include "hearthframe/src/detail/notices.h"
#include "hearthframe/src/detail/update_check.h"
#include "hearthframe/src/detail/update_install.h"
#include "webui/callback.h"
#include "webui/signal.h"
#include "webui/task.h"

namespace hearthframe {

/// How long an update waits for work that must not be cut off before it gives up.
inline constexpr std::chrono::seconds kRestartPatience{30};

/// Checks 3 s after it starts and then once a day, looking every hour. A version is offered once per
/// run: to `update_handler` when there is one, else to the usage statistics while `usage_switch` is on.
webui::Task<> update_check_task(webui::Signal<std::optional<UpdateOffer>> offer,
                                webui::Signal<bool> installable, webui::Callback<std::string> update_handler,
                                bool usage_switch);

/// Downloads and checks the offer, waits for work in progress to end, starts the installer and closes
/// the window. A failure ends up in `error`, with `progress` none again.
webui::Task<> install_update_task(UpdateOffer offer, webui::Signal<std::optional<InstallProgress>> progress,
                                  webui::Signal<std::optional<std::string>> error);

/// Fetches the notice 4 s after it starts, once.
webui::Task<> notice_task(webui::Signal<std::optional<Notice>> notice);

/// Records the start, asks for the consent banner while the user has not answered, and sends the stored
/// events 10 s after it starts and every 300 s after that.
webui::Task<> usage_ping_task(bool usage_switch, webui::Signal<bool> show_consent);

}  // namespace hearthframe
