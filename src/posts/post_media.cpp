/*
 * Keeps a network post's media files and the `media` list in its front matter in step.
 * set_post_media checks the wanted files under the site's lock, then gathers copies, the rewritten
 * list and deletions into one FileMoves and runs it. plan_media_moves prepares such steps for a
 * change of folder and leaves running them to its caller. While steps are being gathered the new
 * files do not exist yet, so the names already chosen are tracked in a set.
 */
#include "src/posts/post_media.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/json.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/posts/library_mirror.h"
#include "src/site/frontmatter.h"
#include "src/site/post_names.h"

namespace inkharbour {
namespace {

using platform::path_text;
using Names = std::vector<std::string>;

// There is no default case: a network added to the enum gets 20 until it has a case of its own.
constexpr size_t most_media(Network network) {
  switch (network) {
    case Network::x: return 4;
    case Network::tiktok: return 35;
    case Network::linkedin:
    case Network::instagram: break;
  }
  return 20;
}

Names media_list(std::string_view post_text) {
  return front_matter_list(parse_front_matter(post_text), "media");
}

Result<std::string> with_media_list(std::string_view post_text, const Names& names) {
  std::optional<FieldValue> value;
  if (!names.empty()) value = names;
  return set_front_matter_field(post_text, "media", value, Format::yaml);
}

Result<> check_network_rules(Network network, const std::vector<Path>& media) {
  // Kinds are settled before numbers, so one unsuitable file is reported by name even when there
  // are also too many.
  bool has_video = false;
  for (const Path& path : media) {
    const auto kind = media_kind_of_path(path);
    if (!kind) {
      return fail(fmt::format("{} is not an image (png, jpg, gif) or a video (mp4, mov, webm, mkv, avi)",
                              platform::file_name_of(path)));
    }
    has_video |= kind == MediaKind::video;
  }
  const std::string_view label = kNetworkLabels[network];
  const bool mixes_freely = network == Network::instagram;
  // On x, two images and a video fail here, as do two videos; on Instagram they pass, and just the
  // limit below applies.
  if (!mixes_freely && has_video && media.size() > 1) {
    return fail(fmt::format("a post on {} has images or one video, not both or several videos", label));
  }
  // No limit is under 4, so a lone video never fails here, and a longer list outside Instagram
  // holds images alone. That is why the message can say "images".
  if (media.size() > most_media(network)) {
    return fail(fmt::format("{} takes at most {} {} in a post", label, most_media(network),
                            mixes_freely ? "photos and videos" : "images"));
  }
  return {};
}

Result<> check_media(Network network, const std::vector<Path>& wanted, const Names& listed,
                     const Path& folder) {
  TRY(check_network_rules(network, wanted));
  for (const Path& path : wanted) {
    // A bare name means one of the post's files, never one in the folder the program was started in.
    if (!attached_media_name(listed, folder, path) && !(path.is_absolute() && platform::is_file(path))) {
      // A relative path passes only as one of the listed files; a new file needs an absolute path.
      return fail(fmt::format("{} is not a file", path_text(path)));
    }
  }
  return {};
}

/// A free name in `folder` that none of `chosen` has taken either.
Path free_media_path(const Path& folder, const Path& source, std::set<Path>& chosen) {
  // The callers' loops hand in the same set each time and add nothing to it themselves, so it must
  // reach free_copy_path by pointer.
  return free_copy_path(folder, source, "media", &chosen);
}

/// The listed files that exist in the folder, each once.
std::vector<Path> listed_files(const Path& folder, const Names& listed, const Names& kept = {}) {
  std::vector<Path> files;
  for (const auto& entry : listed) {
    // set_post_media deletes what this function returns, so an entry that leads out of the folder
    // must be dropped here.
    if (!platform::stays_inside(entry)) continue;
    // By hand, a kept file can also be listed as ./name.
    if (std::ranges::count(kept, platform::normalize(entry).string())) continue;
    const Path file = platform::normalize(folder / entry);
    // Compared after normalizing, so a.png and ./a.png give one file and not two deletions of it.
    if (platform::is_file(file) && !std::ranges::count(files, file)) files.push_back(file);
  }
  return files;
}

}  // namespace

std::optional<MediaKind> media_kind_of_path(const Path& path) {
  const std::string extension = base::to_lower(platform::extension_of(path));
  for (std::string_view image : {"png", "jpg", "jpeg", "gif"}) {
    if (extension == image) return MediaKind::image;
  }
  for (std::string_view video : {"mp4", "mov", "webm", "mkv", "avi"}) {
    if (extension == video) return MediaKind::video;
  }
  return std::nullopt;
}

std::optional<Path> post_media_path(const Path& post, std::string_view entry) {
  if (!platform::stays_inside(entry)) return std::nullopt;
  return post.parent_path() / entry;
}

std::optional<std::string> attached_media_name(const Names& listed, const Path& post_folder,
                                               const Path& path) {
  std::string name = platform::file_name_of(path);
  if (name.empty() || !std::ranges::count(listed, name)) return std::nullopt;
  // The same file name elsewhere is a different file: with a.png listed, /tmp/a.png gives none and
  // is then copied in under a free name.
  if (path != name && platform::normalize(path) != platform::normalize(post_folder / name))
    return std::nullopt;
  return name;
}

Path media_copy_path(const Path& folder, const Path& source) {
  std::set<Path> none;
  return free_media_path(folder, source, none);
}

Result<> check_new_post_media(Network network, const std::vector<Path>& wanted) {
  // With nothing listed, each wanted path has to be absolute and an existing file.
  return check_media(network, wanted, {}, {});
}

Result<Names> set_post_media(const Path& site, const Path& post, Network network,
                             const std::vector<Path>& wanted) {
  if (!post.has_relative_path()) return fail("a post is in a folder");
  // Taken before the post is read and held to the end of the function, so that the text read below
  // is still the post's text when it is rewritten, as far as others take the lock too.
  const auto lock = TRY(lock_post_files(site));
  const Path folder = post.parent_path();
  const std::string text = TRY(with_context(platform::read_text(post), path_text(post)));
  // Called just for its error: media_list below reads the same text without reporting one.
  TRY(with_context(read_front_matter(text), path_text(post)));
  const Names listed = media_list(text);

  TRY(check_media(network, wanted, listed, folder));

  FileMoves moves{"attaching media to " + path_text(post)};
  Names names;
  std::set<Path> chosen;
  for (const Path& path : wanted) {
    // A file that is attached already keeps its name and needs no copy. The names follow the order
    // of `wanted`, so the same call also reorders the media.
    auto name = attached_media_name(listed, folder, path);
    if (!name) {
      const Path copy = free_media_path(folder, path, chosen);
      moves.steps.push_back(copy_step(path, copy));
      name = platform::file_name_of(copy);
    }
    names.push_back(std::move(*name));
  }
  // The list after the copies and before the deletions: it names files that exist whenever it is read.
  const std::string new_text = TRY(with_context(with_media_list(text, names), path_text(post)));
  moves.steps.push_back(rewrite_step(post, text, new_text));
  // `names` goes in as the kept ones, so a file that stays in the list is not deleted.
  for (const Path& file : listed_files(folder, listed, names)) moves.steps.push_back(remove_step(file));
  TRY(run_file_moves(site, moves));
  return names;
}

Result<Names> attach_post_media(const Path& site, const Path& post, Network network,
                                const std::vector<Path>& wanted) {
  Names names = TRY(set_post_media(site, post, network, wanted));
  // Reached only when the media were set, and given the sources in `wanted`, not the names of the
  // copies.
  register_post_media(post, network, wanted);
  return names;
}

Result<MediaMoves> plan_media_moves(std::string_view post_text, const Path& from_folder,
                                    const Path& to_folder) {
  Names entries = media_list(post_text);
  // Without media the text goes back exactly as it came, its front matter not rewritten.
  if (entries.empty()) return MediaMoves{{}, std::string(post_text)};
  MediaMoves moves;
  std::map<std::string, std::string> moved;  // A file can be listed twice.
  std::set<Path> chosen;
  for (auto& entry : entries) {
    // Normalized so that a.png and ./a.png share a key: the file is moved once, and both entries
    // get its new name.
    const Path source = platform::normalize(from_folder / entry);
    const std::string key = path_text(source);
    if (!moved.contains(key) && platform::stays_inside(entry) && platform::is_file(source)) {
      const Path target = free_media_path(to_folder, source, chosen);
      moves.steps.push_back(move_step(source, target));
      moved[key] = platform::file_name_of(target);
    }
    if (const auto found = moved.find(key); found != moved.end()) entry = found->second;
  }
  moves.post_text = TRY(with_media_list(post_text, entries));
  return moves;
}

std::vector<Path> post_media_files(const Path& post) {
  const auto text = platform::read_text(post);
  return text ? listed_files(post.parent_path(), media_list(*text)) : std::vector<Path>();
}

}  // namespace inkharbour
