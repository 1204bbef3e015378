#pragma once

// Narrowing the post list by words and by tag.

#include <string>
#include <string_view>
#include <vector>

#include "src/posts/posts.h"

namespace inkharbour {

/// Whether the post carries exactly `tag` (empty for any), and every word of the lower-case search occurs
/// somewhere in its title, description, tags or body.
bool post_matches_search(const Post& post, std::string_view lowered_search, std::string_view tag);

/// The tags to offer, each once, in alphabetical order whatever their case. The `chosen` one is among them
/// even when these posts lack it, or the user could neither see the filter nor lift it.
std::vector<std::string> tag_options(const LangPosts& posts, const std::string& chosen);

}  // namespace inkharbour
