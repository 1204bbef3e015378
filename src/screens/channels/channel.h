#pragma once

// What the three panels of a network's tab have in common: their properties and the selected post.

#include <string_view>

#include "src/screens/app_state.h"

namespace inkharbour {

struct ChannelProps {
  Workspace workspace;
  Network network = Network::linkedin;

  bool operator==(const ChannelProps&) const = default;
};

/// The selected post as `posts` has it now, since an assistant may have changed it after it was chosen;
/// null when it is gone or of another network. Reads both cells, and points into `posts`.
const NetworkPost* shown_network_post(const AppState& app, Network network);

bool is_selected_network_post(const AppState& app, const Path& path);

/// After a change of a post's file: reloads the site's posts and selects the one at `path`, or none.
void reselect_network_post(const AppState& app, const Path& path, Network network, std::string_view lang);

}  // namespace inkharbour
