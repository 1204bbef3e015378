#pragma once

// The strips under the header through which hearthframe speaks to the user: an update on offer, a
// message from the maker, and the question about usage statistics. They float over the page.

#include <string>

#include "webui/callback.h"
#include "webui/node.h"

namespace hearthframe {

struct BannersProps {
  webui::Node children;  ///< The last entry of the stack.
  /// Told of each version offered; without it, the offer counts as a usage event.
  webui::Callback<std::string> update_handler;
  /// Told of each click on "Install & restart" or "Download"; without it, the click counts as a usage event.
  webui::Callback<std::string> update_click_handler;
  bool usage_switch = true;  ///< Off: no usage statistics at all.

  bool operator==(const BannersProps&) const = default;
};

/// Rendered once for the life of the window; on its first render it starts the update check, the
/// notice fetch and the usage ping.
webui::Node Banners(const BannersProps& props);

}  // namespace hearthframe
