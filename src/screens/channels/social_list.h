#pragma once

#include "src/screens/channels/channel.h"
#include "webui/node.h"

namespace inkharbour {

/// The left panel of a network's tab: one language's queued and posted posts.
webui::Node SocialList(const ChannelProps& props);

}  // namespace inkharbour
