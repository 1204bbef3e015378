#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/paths.h"

namespace inkharbour {

/// A blog post's LinkedIn and X teasers.
struct SocialPosts {
  std::string linkedin;
  std::string twitter;

  bool operator==(const SocialPosts&) const = default;
};

/// my-post.md keeps its teasers in my-post.social.json.
platform::Path teaser_path(platform::Path post);
/// None when the post has no teaser file. Errors name the file.
Result<std::optional<SocialPosts>> load_post_teasers(const platform::Path& post);

Result<SocialPosts> read_social_posts_json(std::string_view text);
std::string write_social_posts_json(const SocialPosts& teasers);
nlohmann::json social_posts_to_json_value(const SocialPosts& teasers);

}  // namespace inkharbour
