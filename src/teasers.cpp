/*
 * Converts a post's pair of teasers to and from JSON, and derives the path of the teaser file from
 * the post's.
 */
#include "src/teasers.h"

#include "base/json.h"
#include "base/json_record.h"

namespace inkharbour {

static Result<> read_json(const base::JsonTree& tree, SocialPosts& teasers) {
  // Both texts are required, so a record that lacks either one is refused.
  return base::RecordReader(tree)
      .required("linkedin", teasers.linkedin)
      .required("twitter", teasers.twitter)
      .finish();
}

// The post's own extension is replaced: hello.md gives hello.social.json in the same folder.
platform::Path teaser_path(platform::Path post) { return post.replace_extension("social.json"); }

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
