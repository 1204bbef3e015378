/*
 * Takes drafts out of the queue, and prepares network posts for the user to post by hand.
 * publish_post sends a blog draft through its checks and then publishes it, while a network draft
 * is only recorded as posted. post_now comes before that record: it gathers text, media and open
 * problems, and changes nothing. The usual order for a network is therefore post_now, the posting
 * itself, then publish_post with the post's url.
 */
#include "src/mcp/posts/publishing.h"

#include <fmt/format.h>

#include "base/text.h"
#include "platform/files.h"
#include "src/publishing/checks.h"
#include "src/mcp/post_lookup.h"
#include "src/site/network_rules.h"
#include "src/posts/post_media.h"
#include "src/publishing/publish.h"
#include "src/posts/post_reader.h"
#include "src/site/site_bounds.h"

namespace inkharbour::mcp {
namespace {

/// Reads the file itself, so that a draft the store does not list is checked too.
Result<> pass_checks(const PostArgs& post, const Path& draft) {
  // A file that can't be read is an error and not a pass, so an unreadable draft doesn't go out
  // unless forced.
  auto text = TRY(with_context(platform::read_text(draft), platform::path_text(draft)));
  const auto problems = problem_messages(
      check_post({.path = draft, .lang = post.lang, .content = std::move(text)}, post.site, post.config));
  if (problems.empty()) return {};
  return fail(fmt::format(
      "not published, its checks found problems: {} Fix them, or pass force: true if the user wants it out "
      "anyway.",
      base::join(problems, " ")));
}

// Called once the post is published, so a failed command becomes part of the note. Returned as an
// error, it would make the assistant think that nothing was published. No run at all means that
// the site has no command.
std::string publish_note(const std::optional<CommandRun>& run) {
  if (!run)
    return "The site has no publish command; the post goes live with the site's next build and deploy.";
  if (run->ok) return fmt::format("{} ran; the post goes live with the site's next deploy.", run->command);
  return fmt::format("The post is published, but {} failed: {}", run->command, run->output);
}

ToolOutcome publish_blog_draft(const PostArgs& post, const std::optional<PostMoment>& moment) {
  const auto outcome = TRY(publish_post_file(post.site, post.lang, post.filename, post.config, moment));
  // The address is worked out from the path that publishing returned, not from the draft's,
  // because the file's place and text decide it.
  return Json{
      {"published", platform::path_text(outcome.path)},
      {"url", post_public_url_of_file(post, outcome.path)},
      {"note", publish_note(outcome.publish)},
  };
}

ToolOutcome record_as_posted(const PostArgs& post, const std::optional<PostMoment>& moment,
                             const std::optional<std::string>& url) {
  // The caller must have made sure that the kind is set. A missing url is passed on as empty text.
  const auto posted = TRY(record_network_post(post.site, post.config, *post.kind, post.lang, post.filename,
                                              moment, url.value_or("")));
  Json answer = {{"published", platform::path_text(posted.path)}};
  // The key is left out when the record has no url.
  if (posted.url) answer["url"] = *posted.url;
  return answer;
}

/// The files to attach, and what stands in the way of posting.
struct Readiness {
  std::vector<std::string> media;
  std::vector<std::string> missing;
};

// Collects every obstacle and doesn't stop at the first, so that all can be mended in one go.
Readiness readiness_of(const NetworkPost& post, const platform::Enclosure& within) {
  Readiness ready;
  // Such a post could not be recorded as posted afterwards, and its text and media may be cut short.
  if (post.problem) {
    ready.missing.push_back(fmt::format(
        "{}: {} Mend it with update_post (content) before posting it, or it can't be recorded as posted.",
        platform::path_text(post.path), *post.problem));
  }
  for (const auto& entry : post.media) {
    // The assistant uploads what is listed here, so a hand-edited list must not name any other file.
    const auto file = post_media_path(post.path, entry);
    if (!file) {
      ready.missing.push_back(
          fmt::format("{} is outside the post's folder: attach it with update_post", entry));
      continue;
    }
    // A path within the post's folder can still lead out of the site through a link, so it is
    // checked a second time. A refused file is named in `missing` and never in `media`.
    if (auto inside = inside_site(within, *file); !inside) {
      ready.missing.push_back(std::move(inside.error().message));
      continue;
    }
    ready.media.push_back(platform::path_text(*file));
    // A file that has gone stays in `media` and is named in `missing` as well, so the list still
    // shows what the post asks for.
    if (!platform::path_exists(*file)) ready.missing.push_back(ready.media.back() + " isn't there any more");
  }

  const auto label = kNetworkLabels[post.network];
  // Asks for the post's own list, not the files that passed. A post whose only entry was refused
  // above gets that message and not this one too.
  if (post.media.empty() && is_caption_network(post.network)) {
    ready.missing.push_back(
        fmt::format("{} needs a photo or a video: attach one with update_post first", label));
  }
  if (exceeds_character_limit(post.network, post.body)) {
    ready.missing.push_back(fmt::format("the text is longer than the {} characters {} takes",
                                        network_character_limit(post.network), label));
  }
  return ready;
}

}  // namespace

ToolOutcome publish_post(const Json& arguments) {
  const auto post = TRY(read_post_args(arguments));
  const auto moment = TRY(optional_date_arg(arguments, "published_at"));
  const auto draft = TRY(find_draft_file(post));
  // Network drafts leave here, before the checks, so `force` has no effect on them. A `url` is
  // read for them alone.
  if (post.kind) return record_as_posted(post, moment, optional_str_arg(arguments, "url"));
  // The checks come before publishing, as afterwards the draft would already be out. With force
  // they don't run at all.
  if (!flag_arg(arguments, "force")) TRY(pass_checks(post, draft));
  return publish_blog_draft(post, moment);
}

ToolOutcome post_now(const Json& arguments) {
  const auto args = TRY(read_post_args(arguments));
  if (!args.kind) return fail("kind is the network: linkedin, x, instagram or tiktok");
  const auto network = *args.kind;
  // Looks in the queue only, so a post already recorded as posted isn't offered again.
  const auto post = read_network_post_file(network, args.lang, TRY(post_path_for(args, Place::queue)));
  if (!post)
    return fail(
        fmt::format("no queued {} draft {} in {}", kNetworkLabels[network], args.filename, args.lang));

  // One enclosure serves all the media files of the post.
  const auto ready = readiness_of(*post, site_enclosure(args.config, args.site));
  // The text and media are given even when `missing` has entries: it is for the assistant to
  // settle those first.
  return Json{
      {"network", kNetworkLabels[network]},
      {"compose_url", compose_url(network)},
      {"text", base::trim(post->body)},
      {"media", ready.media},
      {"planned", base::or_null(load_network_publish_at(args.site, network, args.lang, args.filename))},
      {"missing", ready.missing},
      {"after", "Once it is up: publish_post with kind, filename and the post's url."},
  };
}

}  // namespace inkharbour::mcp
