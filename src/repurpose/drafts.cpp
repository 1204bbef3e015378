/*
 * Turns a checked plan into draft files in the site's queues. The network drafts are first
 * collected in memory, with blank ones removed, and then written one by one; the blog draft
 * follows by its own path. Both paths report to one recorder, which gathers the written drafts and
 * words the error at the first failure.
 */
#include "src/repurpose/drafts.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"
#include "src/posts/new_posts.h"
#include "src/posts/plan.h"

namespace inkharbour {
namespace {

// How much of each goes into a draft's topic.
constexpr size_t kQuoteLength = 40;
constexpr size_t kHookLength = 50;
constexpr size_t kTitleLength = 60;

// The text is a view into the plan, so the plan must outlive the draft. The clip is set for clip
// drafts only.
struct NetworkDraft {
  Network network;
  std::string topic;
  std::string_view text;
  FieldList extra_fields;
  std::optional<size_t> clip;
};

// The place counts from 0 and the topic from 1, so place 0 is "Clip 1".
NetworkDraft clip_draft(Network network, const Clip& clip, size_t place) {
  FieldList fields{{"hook", std::string(base::trim(clip.hook))}};
  std::string label;
  // A clip with both times is labelled and filed by them; otherwise its quote is what finds the
  // passage in the recording.
  if (clip.start && clip.end) {
    label = fmt::format("{}–{}", format_cue_time(*clip.start), format_cue_time(*clip.end));
    fields.emplace_back("clip_start", fmt::format("{:.1f}", *clip.start));
    fields.emplace_back("clip_end", fmt::format("{:.1f}", *clip.end));
  } else {
    label = fmt::format("“{}”", shorten_at_word(clip.quote, kQuoteLength));
    fields.emplace_back("clip_quote", std::string(base::trim(clip.quote)));
  }
  auto topic = fmt::format("Clip {} · {} · {}", place + 1, label, shorten_at_word(clip.hook, kHookLength));
  return {network, std::move(topic), clip.caption, std::move(fields), place};
}

std::vector<NetworkDraft> network_drafts(const RepurposeRequest& request, const RepurposePlan& plan) {
  std::vector<NetworkDraft> drafts;
  if (const auto network = request.clip_network()) {
    // The clips go in first, so the size of the list is also the clip's index in the plan.
    for (const auto& clip : plan.clips) drafts.push_back(clip_draft(*network, clip, drafts.size()));
  }
  const auto title = shorten_at_word(plan.title, kTitleLength);
  if (request.wants(Network::instagram)) {
    drafts.push_back({Network::instagram, "Carousel · " + title, plan.instagram});
    if (!plan.slides.empty()) drafts.back().extra_fields.emplace_back("slides", plan.slides);
  }
  if (request.wants(Network::linkedin)) drafts.push_back({Network::linkedin, title, plan.linkedin});
  if (request.wants(Network::x)) drafts.push_back({Network::x, title, plan.x});
  // Blank drafts go only after the places are given out. If the second of three clips is blank,
  // the others keep places 0 and 2 and the topics "Clip 1" and "Clip 3".
  std::erase_if(drafts, [](const NetworkDraft& draft) { return base::is_blank(draft.text); });
  return drafts;
}

Result<RepurposedDraft> queue_repurposed_draft(const Path& site, const ProjectConfig& config,
                                               const RepurposeRequest& request, NetworkDraft draft) {
  auto& fields = draft.extra_fields;
  // The source recording is put ahead of the fields that the draft already has.
  fields.emplace(fields.begin(), "repurposed_from", platform::path_text(request.media));
  auto file =
      TRY(create_network_post(site, config, draft.network, draft.topic, request.lang, draft.text, fields));
  // The topic can be moved from here because the file has already been created with it.
  return RepurposedDraft{draft.clip, std::move(file), std::move(draft.topic), draft.network};
}

// Returns a view into one of its arguments, which must outlive the result. The fallback may be
// blank too, and then the result is empty.
std::string_view trimmed_or(std::string_view text, std::string_view fallback) {
  return base::trim(base::is_blank(text) ? fallback : text);
}

// The plan must have a blog draft; the caller checks this before calling.
Result<RepurposedDraft> queue_blog_draft(const Path& site, const ProjectConfig& config,
                                         const RepurposeRequest& request, const RepurposePlan& plan) {
  const auto title = trimmed_or(plan.blog->title, plan.title);
  const auto summary = trimmed_or(plan.blog->summary, plan.summary);
  auto file = TRY(
      with_context(create_blog_post(site, title, summary, request.lang, base::trim(plan.blog->body), config),
                   "the blog draft from " + platform::file_name_of(request.media)));
  if (request.blog == BlogMode::outline) {
    const auto filename = relative_slash_path(language_folders(config, site, request.lang).queue, file);
    // The outline is safely written; at worst it shows as a draft instead of an idea.
    if (filename) (void)plan_mark_idea(site, request.lang, *filename);
  }
  return RepurposedDraft{.file = std::move(file), .topic = std::string(title)};
}

}  // namespace

Result<std::vector<RepurposedDraft>> write_repurpose_drafts(const Path& site, const ProjectConfig& config,
                                                            const RepurposeRequest& request,
                                                            const RepurposePlan& plan) {
  std::vector<RepurposedDraft> written;
  // With two drafts written, a third that fails adds "2 drafts were queued before this" to its
  // error. With none written, the error passes through unchanged.
  const auto record = [&](Result<RepurposedDraft> draft) -> Result<> {
    if (draft) {
      written.push_back(*std::move(draft));
      return {};
    }
    if (written.empty()) return fail(draft.error());
    return fail(draft.error().context(fmt::format("{} draft{} queued before this", written.size(),
                                                  written.size() == 1 ? " was" : "s were")));
  };

  for (auto& draft : network_drafts(request, plan)) {
    TRY(record(queue_repurposed_draft(site, config, request, std::move(draft))));
  }
  // A blog draft in the plan is skipped without an error when the site's settings have no blog.
  if (plan.blog && config.blog) TRY(record(queue_blog_draft(site, config, request, plan)));
  return written;
}

// Needs a max of at least 1, since max - 1 is unsigned. Runs of white space, line breaks included,
// become single spaces before anything is counted.
std::string shorten_at_word(std::string_view text, size_t max) {
  const auto line = base::join(base::words(text), " ");
  if (base::char_count(line) <= max) return line;
  auto kept = base::first_chars(line, max - 1);
  // One character is reserved for the "…". With max 40, 39 characters are kept and cut back to the
  // last space if more than 13 remain before it; otherwise a long word is cut in the middle rather
  // than losing most of the text.
  if (const auto cut = base::rsplit_once(kept, " "); cut && base::char_count(cut->first) > max / 3) {
    kept = cut->first;
  }
  return fmt::format("{}…", kept);
}

}  // namespace inkharbour
