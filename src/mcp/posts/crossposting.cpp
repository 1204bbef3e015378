/*
 * Checks that a published post may be copied, hands its text to the crosspost sender and reports
 * where the copy is.
 */
#include "src/mcp/posts/crossposting.h"

#include <fmt/format.h>

#include "platform/files.h"
#include "src/crosspost/send.h"
#include "src/mcp/post_lookup.h"
#include "src/posts/post_reader.h"
#include "src/site/app_config.h"
#include "src/site/frontmatter.h"

namespace inkharbour::mcp {

ToolOutcome crosspost_post(const Json& arguments) {
  const auto post = TRY(read_blog_post_args(arguments));
  const auto target_key = TRY(required_str_arg(arguments, "target"));
  const auto target = kCrosspostTargetKeys.parse(target_key);
  if (!target) return fail("target is devto, hashnode, wordpress or ghost, not " + target_key);

  // Reading doubles as the test for the file: a failed read is answered as a missing post.
  const auto text = platform::read_text(TRY(post_path_for(post, Place::published)));
  if (!text) return fail(fmt::format("no published post {} in {}", post.filename, post.lang));
  const auto front_matter = parse_front_matter(*text);
  // Where folders tell drafts apart, a draft: true in the published folder still holds the post
  // back. A missing key counts as no draft.
  const bool is_draft = post.config.drafts == Drafts::flag ? is_flagged_draft(front_matter)
                                                           : front_matter_bool(front_matter, "draft") == true;
  if (is_draft) return fail(post.filename + " is a draft; publish it first");

  // Read last, so that a wrong target, a missing post or a draft ends the call before any keyring
  // prompt.
  const auto accounts = TRY(readable_app_config(platform::KeyringPrompt::allowed)).crosspost;
  const PostToCopy to_copy{post.lang, post.filename, *text};
  const auto sent = TRY(crosspost(post.site, post.config, to_copy, *target, accounts));
  return Json{{"target", kCrosspostTargetLabels[*target]},
              {"url", sent.copy.url},
              {"as_draft", accounts.as_draft},
              {"canonical_url", sent.canonical_url}};
}

}  // namespace inkharbour::mcp
