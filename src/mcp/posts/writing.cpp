/*
 * Adds blog drafts and sets the teasers kept with a blog post. Both tools settle their texts
 * first, from the arguments or from the model, and only then reach the calls that write, so a
 * refused argument or a failed body leaves no half-made draft. Failures travel up through TRY,
 * except where a new draft's teasers fail: that draft is still written and the error is told
 * afterwards. Changing teasers of an existing post also takes the site's post lock, because
 * publishing may move the same files.
 */
#include "src/mcp/posts/writing.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"
#include "platform/files.h"
#include "src/api/writers.h"
#include "src/mcp/model_access.h"
#include "src/mcp/post_lookup.h"
#include "src/posts/file_moves.h"
#include "src/posts/new_posts.h"
#include "src/posts/post_changes.h"
#include "src/site/frontmatter.h"
#include "src/site/network_rules.h"
#include "src/site/post_addresses.h"
#include "src/site/site_bounds.h"

namespace inkharbour::mcp {
namespace {

// A given body wins over generate. Model access is loaded only on the last path, so a draft that
// brings its own text needs none.
Result<std::string> new_post_body(const Json& arguments, const ProjectConfig& config,
                                  const BlogPostBrief& post) {
  if (auto body = optional_str_arg(arguments, "body")) return *std::move(body);
  if (!flag_arg(arguments, "generate")) {
    return fail("give body, or generate: true to have Inkharbour's model write it");
  }
  return generate_blog_post_body(TRY(load_model_access()), config, post);
}

// The address is worked out from the file's path, so this also serves a draft that is not written
// yet: queue_post passes the path the draft will take.
Result<SocialPosts> model_teasers(const SiteArgs& args, const BlogPostBrief& post, const Path& file) {
  return generate_teasers(TRY(load_model_access()), post, post_public_url_of_file(args, file));
}

/// `teasers` with the texts that `given` holds in place of their own.
SocialPosts with_given_teasers(SocialPosts teasers, const Json& given) {
  // Each text is chosen by itself: with teasers {A, B} and only twitter "C" given, the result is
  // {A, C}.
  return {base::text_member(given, "linkedin").value_or(teasers.linkedin),
          base::text_member(given, "twitter").value_or(teasers.twitter)};
}

// The bounds check comes first, so a teaser file outside the site's folders fails before anything
// is written.
Result<> save_teasers(const SiteArgs& args, const TeaserFiles& files, const SocialPosts& teasers) {
  TRY(inside_site(args.config, args.site, files.file));
  return save_post_teasers(files, teasers);
}

BlogPostBrief brief_of_file(const Path& file, std::string lang) {
  // A file that cannot be read counts as empty here and gives a brief with a blank title and
  // summary. set_social has already read the file once before it comes to this.
  const auto front_matter = parse_front_matter(platform::read_text(file).value_or(""));
  return {.title = front_matter_text(front_matter, "title").value_or(""),
          .summary = front_matter_text(front_matter, "description").value_or(""),
          .lang = std::move(lang)};
}

Result<SocialPosts> edited_teasers(const Json& arguments, const SiteArgs& args, const TeaserFiles& files) {
  // A teaser file that cannot be read may only be replaced by a call that gives both texts.
  if (base::text_member(arguments, "linkedin") && base::text_member(arguments, "twitter")) {
    // Starting from blank teasers loses nothing, since both are replaced. The old file is not
    // loaded, so its state cannot stop the call.
    return with_given_teasers({}, arguments);
  }
  TRY(inside_site(args.config, args.site, files.file));
  const auto teasers = TRY(load_post_teasers(files, site_enclosure(args.config, args.site)));
  // A post without teasers yet starts from blank ones, so a text the call leaves out stays blank.
  return with_given_teasers(teasers.value_or(SocialPosts{}), arguments);
}

}  // namespace

ToolOutcome queue_post(const Json& arguments) {
  const auto args = TRY(read_site_args(arguments));
  const auto& [site, config, lang] = args;
  // Title and summary are filled in before the body is asked for, because the model writes the
  // body from this brief.
  BlogPostBrief post{.lang = lang};
  post.title = TRY(required_str_arg(arguments, "title"));
  post.summary = TRY(required_str_arg(arguments, "summary"));
  const auto body = TRY(new_post_body(arguments, config, post));
  // Prepared ahead of the teasers, which need the draft's free path for the address they carry.
  const auto draft = TRY(new_blog_post(site, post.title, post.summary, lang, body, config));

  // The draft and its teasers are written as one, so that a cut leaves both or neither.
  std::optional<SocialPosts> teasers;
  // Stays a success unless the model fails on the teasers; it is looked at only after the draft is
  // written.
  Result<> teasers_made;
  // Given teasers win over generate_social. An empty object counts as given too, and makes two
  // blank texts.
  if (const Json& given = base::member(arguments, "social"); given.is_object()) {
    teasers = with_given_teasers({}, given);
  } else if (flag_arg(arguments, "generate_social")) {
    // No TRY here: returning now would throw away a body that the model may just have written.
    auto made = model_teasers(args, post, draft.free_path());
    if (made) {
      teasers = *std::move(made);
    } else {
      teasers_made = fail(std::move(made).error());
    }
  }
  const auto file = TRY(teasers ? create_blog_post_with_teasers(site, config, draft, *teasers)
                                : create_blog_post(site, post.title, post.summary, lang, body, config));
  const auto queued = platform::path_text(file);
  // The assistant must learn that the draft exists, or its retry would make a second one.
  TRY(with_context(teasers_made, fmt::format("the draft was queued as {}, but without teasers (add them with "
                                             "set_social)",
                                             queued)));
  return Json{{"queued", queued},
              {"social", teasers ? social_posts_to_json_value(*teasers) : Json()},
              {"words", base::count_words(body)}};
}

ToolOutcome set_social(const Json& arguments) {
  const auto post = TRY(read_blog_post_args(arguments));
  const auto file = TRY(post_path_for(post, TRY(where_arg(arguments))));
  if (!platform::is_file(file)) return no_post_there(post, file);
  // Teasers beside a file that is no post would never be shown.
  TRY(with_context(platform::read_text(file), platform::path_text(file)));

  const bool generate = flag_arg(arguments, "generate");
  SocialPosts teasers;
  // The model is called before the lock is taken, so publishing does not wait for its answer.
  if (generate) teasers = TRY(model_teasers(post, brief_of_file(file, post.lang), file));
  // Read and written under the lock that publishing takes to move the post with its teasers.
  const auto lock = TRY(lock_post_files(post.site));
  // Checked again, because the post may have been moved between the first check and the lock.
  if (!platform::is_file(file)) return no_post_there(post, file);
  const TeaserFiles files = teaser_files_of(post.site, post.config, file);
  // Teasers kept from the file are read under the lock, so they are merged with what is there now.
  if (!generate) teasers = TRY(edited_teasers(arguments, post, files));
  const size_t limit = network_character_limit(Network::x);
  // Counted in characters, not bytes, and a text of exactly the limit passes. The model's text is
  // held to it as well, and a refusal comes before the save.
  if (const size_t length = base::char_count(teasers.twitter); length > limit) {
    return fail(fmt::format("the X teaser is {} characters; X takes {}", length, limit));
  }
  TRY(save_teasers(post, files, teasers));
  return Json{{"post", platform::path_text(file)}, {"social", social_posts_to_json_value(teasers)}};
}

}  // namespace inkharbour::mcp
