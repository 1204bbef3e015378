#pragma once

// Posts as an assistant sees them in a list. No key is ever left out: what is missing is empty or null.

#include <vector>

#include "src/mcp/arguments.h"
#include "src/posts/posts.h"

namespace inkharbour::mcp {

/// One entry per post of that language, kind and place, in the store's order.
std::vector<Json> list_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind,
                                    Place place);

}  // namespace inkharbour::mcp
