#pragma once

#include "src/screens/channels/channel.h"
#include "webui/node.h"

namespace inkharbour {

/// The right panel of a network's tab: the selected post as a card, to edit, give media and post by hand.
webui::Node SocialPreviewPanel(const ChannelProps& props);

}  // namespace inkharbour
