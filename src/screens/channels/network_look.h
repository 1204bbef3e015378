#pragma once

#include <string>
#include <string_view>

#include "src/site/site_folders.h"

namespace inkharbour {

/// What differs between the networks' screens.
struct NetworkLook {
  std::string_view icon;
  std::string_view icon_class;
  std::string_view grid_class;
  std::string_view media_label;  ///< What a post may carry.
  std::string_view placeholder;
  std::string_view text_rows;
};

const NetworkLook& network_look(Network network);
/// The title of a post's character count: "X takes 280 characters; up to 25,000 with X Premium".
std::string network_limit_hint(Network network);

}  // namespace inkharbour
