#pragma once

#include <memory>

#include "src/mcp/arguments.h"
#include "src/posts/posts.h"

namespace inkharbour::mcp {

/// The posts of one kind: every draft, and the published ones a page at a time.
ToolOutcome list_posts(const Json& arguments);
/// Makes ahead what list_posts with no more than a kind would write of `posts` and has not written yet,
/// every kind's: for a server to call when the site changed between calls.
void prepare_post_lists(const std::shared_ptr<const SitePosts>& posts);
/// One post in full, with its teasers and checks.
ToolOutcome get_post(const Json& arguments);

}  // namespace inkharbour::mcp
