/*
 * Builds the two texts that ask the model for a repurposing plan. The system text joins the site's
 * own prompt to the standing instructions and the language line; the user text holds the list of
 * JSON fields wanted, the rules on their shape and the transcript. The request steers the list:
 * its networks choose the posts, its blog mode a draft or an outline, and timestamps decide how a
 * clip is located.
 */
#include "src/repurpose/request.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/unicode.h"
#include "src/api/writers.h"

namespace inkharbour {
namespace {

// The lengths asked for here lie below the networks' limits, since models tend to overshoot.

constexpr std::string_view kTitleField = R"("title": what the recording is about, as a headline)";
constexpr std::string_view kSummaryField = R"("summary": one or two sentences)";
constexpr std::string_view kSlidesField =
    R"("slides": 5-8 carousel slides / quote cards, in order: a hook slide, then one idea or quote each )"
    R"((max 25 words per slide), then a closing call to action; an array of strings, one per slide)";
constexpr std::string_view kInstagramField =
    R"("instagram": the carousel's caption: a first line that stops the scroll, short lines, at most 5 )"
    R"(hashtags on a last line of their own, no links, max 2000 characters)";
constexpr std::string_view kLinkedInField =
    R"("linkedin": a LinkedIn post: a strong first line, 4-8 short paragraphs, the key takeaways, max 3 )"
    R"(hashtags, max 2500 characters)";
constexpr std::string_view kXField =
    R"("x": one post on X, a single sharp idea from the recording, max 2 hashtags, max 270 characters in )"
    R"(all)";
// The braces are single because this text reaches fmt only as an argument; those in clips_field
// stand in a format string and have to be doubled.
constexpr std::string_view kBlogDraftField =
    R"("blog": {"title", "summary": one or two sentences, "body": the markdown body, no front matter and )"
    R"(no title heading: intro, 3-5 ## sections, conclusion, 700-1000 words, in the site's voice})";
constexpr std::string_view kBlogOutlineField =
    R"("blog": {"title", "summary": one or two sentences, "body": a markdown outline, no front matter and )"
    R"(no title heading: the angle in one paragraph, then 3-5 ## sections, each with 2-4 bullet points of )"
    R"(what to say and the transcript quotes to use})";
constexpr std::string_view kHookAndCaption =
    R"("hook": the on-screen hook for its first 2 seconds (max 8 words), "caption": its TikTok caption, a )"
    R"(hook first line, max 300 characters, 3-5 hashtags at the end)";
// A new field that is an array or an object has to be named here too, or this rule would
// contradict the field's own line in the list.
constexpr std::string_view kShapeRules =
    R"(Every text field is ONE plain JSON string, never an object or an array, with its hashtags written )"
    R"(inside it. Only "clips" and "slides" are arrays, and only "blog" and each clip are objects. Keep )"
    R"(the field names in English, exactly as above, whatever the language of the content.)";

// With timestamps the model can give a clip's start and end in seconds. Without them it can only
// quote the passage's first words, which must match the transcript to be found there.
std::string clips_field(const RepurposeRequest& request) {
  if (request.transcript.is_timed()) {
    return fmt::format(
        R"("clips": {} moments that stand on their own as vertical shorts, each 15-90 seconds, not )"
        R"(overlapping, the strongest first: {{"start": seconds, "end": seconds, {}}}. Start and end on the )"
        R"(transcript's timestamps, at the start and end of a sentence.)",
        request.clips, kHookAndCaption);
  }
  return fmt::format(
      R"("clips": {} passages that stand on their own as vertical shorts of 15-90 seconds, the strongest )"
      R"(first: {{"quote": the first 8-12 words of the passage, exactly as in the transcript, {}}}.)",
      request.clips, kHookAndCaption);
}

// Each field is one line with its own newline. A request for X alone with BlogMode::none lists
// just title, summary and x.
std::string field_list(const RepurposeRequest& request) {
  std::string list;
  const auto add = [&](std::string_view field) { list += fmt::format("- {}\n", field); };
  add(kTitleField);
  add(kSummaryField);
  // Asked for once even when TikTok and Instagram are both wanted.
  if (request.clip_network()) add(clips_field(request));
  if (request.wants(Network::instagram)) {
    add(kSlidesField);
    add(kInstagramField);
  }
  if (request.wants(Network::linkedin)) add(kLinkedInField);
  if (request.wants(Network::x)) add(kXField);
  if (request.blog == BlogMode::draft) add(kBlogDraftField);
  if (request.blog == BlogMode::outline) add(kBlogOutlineField);
  return list;
}

// The list already ends in a newline, so the one after it leaves a blank line before the rules.
// Braces in the title or transcript are printed as they are, since both go in as arguments.
std::string user_prompt(const RepurposeRequest& request, std::string_view transcript) {
  // A title of nothing but spaces counts as none, and its line is left out.
  const auto title = base::trim(request.title);
  return fmt::format(
      "This is the transcript of a {medium}.\n"
      "{about}"
      "Reply with ONLY a JSON object (no markdown fences, no extra text) with these fields:\n"
      "{fields}\n"
      "{rules}\n"
      "\n"
      "Transcript{legend}:\n"
      "{transcript}",
      fmt::arg("medium", is_video_recording(request.media) ? "video" : "audio recording"),
      fmt::arg("about", title.empty() ? "" : fmt::format("It is about: {}\n", title)),
      fmt::arg("fields", field_list(request)), fmt::arg("rules", kShapeRules),
      fmt::arg("legend", request.transcript.is_timed() ? " (each line starts at [minutes:seconds])" : ""),
      fmt::arg("transcript", transcript));
}

std::string transcript_text(const Transcript& transcript) {
  return transcript.is_timed() ? base::join(format_transcript_lines(transcript.cues), "\n") : transcript.text;
}

}  // namespace

// The order of these tests decides, not that of `networks`: Instagram followed by TikTok still
// gives TikTok.
std::optional<Network> RepurposeRequest::clip_network() const {
  if (wants(Network::tiktok)) return Network::tiktok;
  if (wants(Network::instagram)) return Network::instagram;
  return std::nullopt;
}

RepurposePrompt build_repurpose_prompt(const RepurposeRequest& request, const ProjectConfig& config) {
  const auto transcript = transcript_text(request.transcript);
  // The cut comes after the cues are formatted, so in a timed transcript the timestamps use up
  // part of the limit too.
  const auto sent = base::first_chars(transcript, kTranscriptLimit);
  auto system = fmt::format(
      "{}\n\nYou repurpose one long recording into short-form content for social networks and a blog. Stay "
      "true to what is said in it: quote it, don't invent facts. {}",
      base::trim(config.system_prompt), write_in_language_line(request.lang));
  // A transcript that just fits is sent whole, the sizes are equal, and it is not reported as cut.
  return {std::move(system), user_prompt(request, sent), sent.size() < transcript.size()};
}

}  // namespace inkharbour
