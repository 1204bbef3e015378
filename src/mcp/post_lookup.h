#pragma once

// Where the post that a tool call names lies, on disk and on the site.

#include "src/mcp/arguments.h"

namespace inkharbour::mcp {

Path post_folder_for(const SiteArgs& args, PostKind kind, Place place);
/// Whether or not there is such a file; an error when the path leads out of the site through a link.
Result<Path> post_path_for(const PostArgs& post, Place place);

/// The file in the queue. On a site that flags its drafts, a blog post must say that it is one.
Result<Path> find_draft_file(const PostArgs& post);

/// The blog post's address on the site; a draft's is the one it would get by going out today.
std::string post_public_url_of_file(const SiteArgs& args, const Path& post);

// The errors of a post that is not where the call says.

std::unexpected<Error> no_draft(const PostArgs& post);
std::unexpected<Error> no_post_there(const PostArgs& post, const Path& path);

}  // namespace inkharbour::mcp
