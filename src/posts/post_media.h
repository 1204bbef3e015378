#pragma once

// A network post's photos and videos: files beside the post, listed under its `media` key. An entry
// that leads out of the post's folder is never read, moved or deleted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src/posts/file_moves.h"
#include "src/site/site_folders.h"

namespace inkharbour {

enum class MediaKind { image, video };
/// By the extension, in any case; none for a file that cannot be a post's media.
std::optional<MediaKind> media_kind_of_path(const Path& path);

/// Where an entry of the post's list lies; none when it leads out of the post's folder.
std::optional<Path> post_media_path(const Path& post, std::string_view entry);

/// Makes `wanted` the post's media, within the network's limits, and gives the new list of names.
/// Each is one of the post's media already (by bare name or path), or a file to copy beside the post.
/// The files that drop out of the list are deleted. The copies, the list and the deletions happen
/// whole, on the site's lock (file_moves.h).
Result<std::vector<std::string>> set_post_media(const Path& site, const Path& post, Network network,
                                                const std::vector<Path>& wanted);

/// set_post_media, after which the library's items that hold the files link to the post.
Result<std::vector<std::string>> attach_post_media(const Path& site, const Path& post, Network network,
                                                   const std::vector<Path>& wanted);

/// What set_post_media would say to `wanted` for a post that has no media yet.
Result<> check_new_post_media(Network network, const std::vector<Path>& wanted);

/// The name of `path` when it is one of the `listed` media of a post in `post_folder`.
std::optional<std::string> attached_media_name(const std::vector<std::string>& listed,
                                               const Path& post_folder, const Path& path);
/// The free name under which `source` is placed in `folder`.
Path media_copy_path(const Path& folder, const Path& source);

struct MediaMoves {
  std::vector<FileStep> steps;
  std::string post_text;  ///< With the list of the new names.
};
/// The steps that move a post's media between folders, and its text once they have. Entries that lead
/// out of the folder or name no file there stay as they are.
Result<MediaMoves> plan_media_moves(std::string_view post_text, const Path& from_folder,
                                    const Path& to_folder);
/// The post's media files that exist beside it; none when the post cannot be read.
std::vector<Path> post_media_files(const Path& post);

}  // namespace inkharbour
