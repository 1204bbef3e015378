#pragma once

// Where the post that a tool call names lies.

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

Path post_folder_for(const SiteArgs& args, PostKind kind, Place place);
/// Whether or not there is such a file.
Path post_path_for(const PostArgs& post, Place place);

/// The file in the queue. On a site that flags its drafts, a blog post must say that it is one.
Result<Path> find_draft_file(const PostArgs& post);
/// The error of a post that is not at `path`.
std::unexpected<Error> no_post_there(const PostArgs& post, const Path& path);

}  // namespace inkharbour::mcp
