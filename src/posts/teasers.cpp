#include "src/posts/teasers.h"

#include "base/json.h"
#include "base/json_record.h"
#include "platform/files.h"

namespace inkharbour {

static Result<> read_json(const base::JsonTree& tree, SocialPosts& teasers) {
  return base::RecordReader(tree)
      .required("linkedin", teasers.linkedin)
      .required("twitter", teasers.twitter)
      .finish();
}

platform::Path teaser_path(platform::Path post) { return post.replace_extension("social.json"); }

Result<std::optional<SocialPosts>> load_post_teasers(const platform::Path& post) {
  const auto path = teaser_path(post);
  const auto failure = "couldn't read " + platform::path_text(path);
  const auto text = TRY(with_context(platform::read_text_if_exists(path), failure));
  if (!text) return std::nullopt;
  return TRY(with_context(read_social_posts_json(*text), failure));
}

Result<SocialPosts> read_social_posts_json(std::string_view text) {
  return base::parse_record<SocialPosts>(text);
}

std::string write_social_posts_json(const SocialPosts& teasers) {
  return base::pretty_json(social_posts_to_json_value(teasers));
}

base::Json social_posts_to_json_value(const SocialPosts& teasers) {
  return {{"linkedin", teasers.linkedin}, {"twitter", teasers.twitter}};
}

}  // namespace inkharbour
