#pragma once

// What a network will make of a post. All of it is advice: nothing is refused over it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/posts/posts.h"

namespace inkharbour {

/// Reads the header of each of the post's images.
std::vector<std::string> network_post_warnings(const NetworkPost& post);

/// For one entry of the post's media; none when its size suits the network or cannot be read.
std::optional<std::string> media_size_advice(const Path& post, Network network, std::string_view entry);

}  // namespace inkharbour
