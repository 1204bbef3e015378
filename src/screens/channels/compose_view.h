#pragma once

#include "src/screens/channels/channel.h"
#include "webui/node.h"

namespace inkharbour {

/// The centre panel of a network's tab: a new post, written by hand or by the model, and saved to the
/// queue. It fills its form from the layout's `compose_seed` when that is meant for its network.
webui::Node SocialCenterPanel(const ChannelProps& props);

}  // namespace inkharbour
