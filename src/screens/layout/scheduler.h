#pragma once

#include <vector>

#include "src/screens/app_state.h"
#include "webui/task.h"

namespace inkharbour {

/// At once and then every 30 seconds: reminds the user, once each, of the open site's network posts whose
/// time has come, and publishes the due blog drafts of every known site. Never ends by itself.
webui::Task<> scheduled_publish_task(Workspace workspace);

/// The queued network posts whose publish time has come by `now`, as pointers into `posts`.
std::vector<const NetworkPost*> due_network_posts(const SitePosts& posts, base::LocalDateTime now);

}  // namespace inkharbour
