#pragma once

// Posts live in the site folder; the shared media library shows a mirror of them. The mirror is a
// convenience, so nothing here ever fails towards its caller.

#include <optional>
#include <span>
#include <string>

#include "src/site/post_dates.h"
#include "src/site/site_folders.h"

namespace inkharbour {

struct SitePosts;

/// Brings the library in line with the site's posts: one item per draft and per post of the last year,
/// and current links from recordings and pictures to the posts that use them. Writes only what changed.
void sync_media_library(const Path& site, const SitePosts& posts);
/// Loads the site's posts and mirrors them.
void mirror_posts_to_library(const Path& site);

/// Links the library's items that hold these files to the network draft they were attached to.
void register_post_media(const Path& post, Network network, std::span<const Path> media);

/// The library's links to a post that moved under another name lead to its new place.
void follow_renamed_post(const Path& from, const Path& to);

/// A moment as an item's date; empty for none.
std::string date_text_of_moment(const std::optional<PostMoment>& moment);

}  // namespace inkharbour
