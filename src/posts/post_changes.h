#pragma once

// Changing and deleting existing posts, and the files that belong to them.

#include <string>
#include <string_view>

#include "base/result.h"
#include "src/posts/file_moves.h"
#include "src/posts/teasers.h"
#include "src/site/post_dates.h"
#include "src/site/site_folders.h"

namespace inkharbour {

/// The key that holds the post's description: "description", "summary" or "excerpt".
std::string_view description_key(std::string_view post_text);
/// Now, with time and offset when the existing date has a time after a "T", else as a bare day.
std::string now_in_date_style(std::string_view existing_date);

Result<> set_post_url(const Path& post, std::string_view url);
/// Replaces the body and keeps the front matter byte for byte.
Result<> save_post_body(const Path& post, std::string_view body);
/// `short_form` writes it as format_post_moment does; otherwise it keeps the style of the old date.
Result<> set_post_date(const Path& post, bool short_form, const PostMoment& moment, Format new_block_format);

/// Writes the teaser file where it belongs, and removes a stray one.
Result<> save_post_teasers(const TeaserFiles& files, const SocialPosts& teasers);

/// Copies an image into the post's bundle or the site's images folder, and gives the address under
/// which the post's Markdown shows it.
Result<std::string> add_post_image(const Path& site, const ProjectConfig& config, const Path& image,
                                   const Path& post);

// Deleting moves the files to the Trash, or where it cannot take them, into the site's
// .inkharbour/deleted/ (file_moves.h), and gives where the post went.

/// Deletes a blog draft with its teasers and plan entry; a bundle goes whole with its last post.
Result<Discarded> delete_draft_post(const Path& site, std::string_view lang, std::string_view filename,
                                    const ProjectConfig& config);
/// Deletes a queued network post with its media and plan entry.
Result<Discarded> delete_network_post_file(const Path& site, const ProjectConfig& config, Network network,
                                           std::string_view lang, std::string_view filename);
/// "Moved “{title}” to the Trash.", or to the folder that took it in its place.
std::string describe_deletion(std::string_view title, const Discarded& where);

}  // namespace inkharbour
