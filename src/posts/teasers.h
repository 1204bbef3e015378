#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/paths.h"
#include "src/site/project_config.h"

namespace platform {
class Enclosure;
}

namespace inkharbour {

/// A blog post's LinkedIn and X teasers.
struct SocialPosts {
  std::string linkedin;
  std::string twitter;

  bool operator==(const SocialPosts&) const = default;
};

/// my-post.md keeps its teasers in my-post.social.json beside it.
platform::Path teaser_path(platform::Path post);
/// The same for a post's name, or its path below a folder (trip/index.md: trip/index.social.json).
std::string teaser_file_name(std::string_view post);

/// Where a site keeps its posts' teaser files. A generator builds or copies whatever lies in its posts'
/// folders (Jekyll takes a .json file there for a post, Hugo copies it to the built site, a Next.js blog
/// fails on it), so a generator's site keeps every post's teasers under .inkharbour/teasers, at the
/// post's own place below the site, draft or published. The program's own layout keeps them beside the
/// post, but for drafts that sit flagged among its published posts.
struct TeaserLayout {
  platform::Path site;
  bool drafts_apart = false;
  bool published_apart = false;
};
TeaserLayout teaser_layout(const platform::Path& site, const ProjectConfig& config);
/// Where teasers kept apart are.
platform::Path teaser_files_root(const TeaserLayout& layout);
/// Where the posts in `folder` keep their teasers when they are kept apart: none when the site keeps
/// them all beside the posts, or the folder is not below the site.
std::optional<platform::Path> teasers_apart_folder(const TeaserLayout& layout, const platform::Path& folder);

/// A post's teaser file, and where an earlier layout (or the post before it was published) may have left
/// one: beside the post, on a site that now keeps them apart. The file is read when it exists, else the stray one; a write moves a stray file to its place.
struct TeaserFiles {
  platform::Path file;
  std::optional<platform::Path> stray;

  bool operator==(const TeaserFiles&) const = default;
};
TeaserFiles teaser_files(const TeaserLayout& layout, const platform::Path& post, bool is_draft);
/// The same, for a post whose file tells whether it is a draft.
TeaserFiles teaser_files_of(const platform::Path& site, const ProjectConfig& config,
                            const platform::Path& post);

/// None when the post has no teaser file. A file that a link leads out of `within` counts as none and is
/// not read. Errors name the file.
Result<std::optional<SocialPosts>> load_post_teasers(const TeaserFiles& files, const platform::Enclosure& within);

Result<SocialPosts> read_social_posts_json(std::string_view text);
std::string write_social_posts_json(const SocialPosts& teasers);
nlohmann::json social_posts_to_json_value(const SocialPosts& teasers);

}  // namespace inkharbour
