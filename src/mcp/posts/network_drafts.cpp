/*
 * Makes a new post for a network from a tool call, with text that the caller gives or the model
 * writes. read_draft gathers and checks all the input first; only then does queue_network_post
 * create the file, attach the media and, when a time of posting is given, record it as posted. If
 * a step after the creation fails, discard_new_post takes the new files away again. Breaking a
 * network's limits on text or hashtags, or lacking media, is no error but advice in the answer.
 */
#include "src/mcp/posts/network_drafts.h"

#include <fmt/format.h>

#include "base/text.h"
#include "platform/files.h"
#include "src/api/post_text.h"
#include "src/api/writers.h"
#include "src/mcp/model_access.h"
#include "src/mcp/post_lookup.h"
#include "src/site/network_rules.h"
#include "src/posts/new_posts.h"
#include "src/posts/post_media.h"
#include "src/publishing/publish.h"

namespace inkharbour::mcp {
namespace {

using platform::path_text;

// The checked input of one call. `published_at` is set only for a post that is already out, and
// decides between recording and queueing.
struct Draft {
  std::string topic;
  std::string text;
  std::vector<Path> media;
  std::optional<PostMoment> published_at;
};

/// Everything is checked before the model is asked, so that a call bound to fail costs no credits.
Result<Draft> read_draft(const Json& arguments, const SiteArgs& args, Network network) {
  const auto topic = optional_str_arg(arguments, "topic");
  const auto body = optional_str_arg(arguments, "body");
  // Set exactly when there is no body, so the dereference in the writing branch below is valid.
  std::optional<ModelAccess> model;
  if (!body) {
    if (!flag_arg(arguments, "generate")) {
      return fail(
          "give body, or generate: true (with a topic and an angle) to have Inkharbour's model write it");
    }
    if (!topic) return fail("generate needs a topic");
    model = TRY(load_model_access());
  }

  Draft draft;
  draft.published_at = TRY(optional_date_arg(arguments, "published_at"));
  draft.media = TRY(media_list_arg(arguments)).value_or(std::vector<Path>());
  // The checks on date and media come before write_network_post, the step that costs credits.
  TRY(check_new_post_media(network, draft.media));

  // Without a topic there must be a body, since generating was refused above for want of one.
  draft.topic = topic ? *topic : topic_from_post_text(*body);
  if (body) {
    draft.text = *body;
  } else {
    const NetworkPostBrief brief{.network = network,
                                 .lang = args.lang,
                                 .topic = *topic,
                                 .angle = base::text_member(arguments, "angle").value_or(""),
                                 .link = base::text_member(arguments, "link").value_or("")};
    draft.text = TRY(write_network_post(*model, args.config, brief));
  }
  return draft;
}

/// A post made by this call, with the copies of its media.
void discard_new_post(const Path& path) {
  // The media are found through the post's path, so they go before the post itself. Failures are
  // ignored: the caller is already reporting the error that led here.
  for (const Path& file : post_media_files(path)) (void)platform::remove_file(file);
  (void)platform::remove_file(path);
}

// Each test stands alone, so one post can collect several pieces of advice. The numbers come from
// the same text that is saved.
std::vector<std::string> advice_on(const Draft& draft, Network network) {
  std::vector<std::string> advice;
  const auto label = kNetworkLabels[network];
  if (exceeds_character_limit(network, draft.text)) {
    advice.push_back(fmt::format("{} characters: {} takes {}{}", network_text_length(draft.text), label,
                                 network_character_limit(network),
                                 network == Network::x ? ", longer posts only with X Premium" : ""));
  }
  if (exceeds_hashtag_limit(network, draft.text)) {
    advice.push_back(
        fmt::format("{} hashtags: {} takes at most {}, the rest may be ignored or the post refused",
                    count_hashtags(draft.text), label, kInstagramHashtagLimit));
  }
  if (is_caption_network(network) && draft.media.empty()) {
    advice.push_back(
        fmt::format("no media yet: {} shows no post without a photo or a video, so attach one with media, "
                    "or the user adds it in Inkharbour",
                    label));
  }
  return advice;
}

}  // namespace

ToolOutcome queue_network_post(const Json& arguments, Network network) {
  const auto args = TRY(read_site_args(arguments));
  const auto draft = TRY(read_draft(arguments, args, network));

  // The file must exist before its media, which are attached by its path. From here on, each
  // failure has to clean up before it returns.
  const auto path =
      TRY(create_network_post(args.site, args.config, network, draft.topic, args.lang, draft.text));
  // No TRY here: it would return at once and leave the new post in the queue.
  const auto media = attach_post_media(args.site, path, network, draft.media);
  if (!media) {
    discard_new_post(path);
    return fail(media.error());
  }

  // The character count is the one that the advice quotes, so the two can't disagree.
  Json answer = {{"words", base::count_words(draft.text)},
                 {"characters", network_text_length(draft.text)},
                 {"media", *media}};
  if (draft.published_at) {
    // Posting starts from the queued file, which is why even a post that is already out is queued
    // first.
    const auto posted =
        publish_network_post(args.site, args.config, network, args.lang, platform::file_name_of(path),
                             draft.published_at);
    if (!posted) {
      // A post that was never queued must not stay in the queue: each try would leave one more.
      discard_new_post(path);
      return fail(posted.error().context("nothing was saved, as the post couldn't be marked posted"));
    }
    // The answer has either `published` with `date`, or `queued`, never both.
    answer["published"] = path_text(*posted);
    answer["date"] = format_post_moment(*draft.published_at);
  } else {
    answer["queued"] = path_text(path);
  }
  // A post with nothing to remark on gets no `note` at all.
  if (const auto advice = advice_on(draft, network); !advice.empty())
    answer["note"] = base::join(advice, "; ");
  return answer;
}

}  // namespace inkharbour::mcp
