#pragma once

#include <string>

#include "src/site/site_folders.h"
#include "webui/node.h"

namespace inkharbour {

struct CharCountProps {
  std::string text;
  Network network = Network::linkedin;

  bool operator==(const CharCountProps&) const = default;
};

/// The text's length against the network's limit. It only informs: a longer text can still be saved.
webui::Node CharCount(const CharCountProps& props);

}  // namespace inkharbour
