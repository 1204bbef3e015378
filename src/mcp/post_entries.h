#pragma once

// Posts as an assistant sees them in a list. No key is ever left out: what is missing is empty or null.

#include <cstdint>
#include <memory>
#include <vector>

#include "src/mcp/arguments.h"
#include "src/posts/posts.h"

namespace inkharbour::mcp {

/// One entry per post of that language, kind and place, in the store's order: at most `limit` of them
/// from `offset` on.
Json::array_t list_post_entries(const std::shared_ptr<const SitePosts>& posts, std::string_view lang,
                                PostKind kind, Place place, size_t offset = 0, size_t limit = SIZE_MAX);
/// How many entries list_post_entries has in all.
size_t count_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind, Place place);

}  // namespace inkharbour::mcp
