#pragma once

// Posts as an assistant sees them in a list. No key is ever left out: what is missing is empty or null.

#include <cstdint>
#include <memory>

#include "src/mcp/arguments.h"
#include "src/posts/posts.h"

namespace inkharbour::mcp {

/// Writes one entry per post of that language, kind and place, in the store's order: at most `limit` of
/// them from `offset` on. The published come as a page of them does, without their descriptions.
void write_post_entries(base::QuotedJsonWriter& out, const std::shared_ptr<const SitePosts>& posts,
                        std::string_view lang, PostKind kind, Place place, size_t offset = 0,
                        size_t limit = SIZE_MAX);
/// Makes the entries that write_post_entries would write, where they are not made yet, and writes none:
/// a list of them after that only copies them.
void prepare_post_entries(const std::shared_ptr<const SitePosts>& posts, std::string_view lang, PostKind kind,
                          Place place, size_t offset = 0, size_t limit = SIZE_MAX);
/// A queued post's entry as a Json value. The lists write the very same bytes without making it.
base::Json post_entry_json(const Post& post);
base::Json post_entry_json(const NetworkPost& post);
/// How many entries there are in all.
size_t count_post_entries(const SitePosts& posts, std::string_view lang, PostKind kind, Place place);

}  // namespace inkharbour::mcp
