#pragma once

// The gateway's regions on the screen.

#include <string>
#include <vector>

#include "webui/node.h"
#include "webui/signal.h"

namespace hearthframe {

struct RegionFlagProps {
  std::string region;  ///< A region's exact id; any other text gives a grey flag.

  bool operator==(const RegionFlagProps&) const = default;
};

/// Drawn rather than an emoji, because not every system's fonts have flags.
webui::Node RegionFlag(const RegionFlagProps& props);

/// The ids of the regions that are out of service: none until the gateway, asked once per component
/// instance, has answered.
webui::Signal<std::vector<std::string>> use_regions();

}  // namespace hearthframe
