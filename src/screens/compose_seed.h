#pragma once

#include <string>

#include "src/site/site_folders.h"

namespace inkharbour {

/// What a blog post's share button hands to a network's compose view, to fill its form with.
struct ComposeSeed {
  std::string lang;
  std::string topic;
  std::string angle;  ///< The blog post's description.
  std::string link;   ///< Empty when the site has no web address.
  std::string text;
  Network network = Network::linkedin;

  bool operator==(const ComposeSeed&) const = default;
};

}  // namespace inkharbour
