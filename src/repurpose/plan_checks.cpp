/*
 * Fits a model's plan to the recording, the request and the networks' limits. Clips are filtered
 * first, and those that remain have their captions fitted like the other texts: surplus hashtags
 * go before length is measured, and a text still too long is cut at a sentence or a word. Notes
 * gather along the way in one list, which is returned with the plan.
 */
#include "src/repurpose/plan_checks.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/unicode.h"
#include "src/site/network_rules.h"

namespace inkharbour {
namespace {

constexpr double kShortestClipSeconds = 5;
constexpr double kLongestClipSeconds = 180;
constexpr size_t kMostSlides = 10;

/// Copies a line word by word with the white space as it was, leaving out every hashtag once
/// `allowance` is used up.
std::string keep_hashtags_in_line(std::string_view line, size_t& allowance) {
  std::string kept;
  bool any_kept = false;
  for (std::string_view space; !line.empty();) {
    const auto word = base::take_until(line, base::is_white_space);
    const bool hashtag = is_hashtag(word);
    if (!hashtag || allowance > 0) {
      // The space before a word is added only together with that word, so a dropped hashtag takes
      // its space with it: "a #x b" becomes "a b".
      if (std::exchange(any_kept, true)) kept += space;
      kept += word;
      if (hashtag) --allowance;
    }
    // Takes one white space character at a time. Two in a row give an empty word between them,
    // which is kept, and so the spacing survives.
    space = base::first_chars(line.substr(word.size()), 1);
    line.remove_prefix(word.size() + space.size());
  }
  return std::string(base::trim_end(kept));
}

std::string keep_first_hashtags(std::string_view text, size_t allowance) {
  std::vector<std::string> lines;
  for (const auto line : base::lines(text)) {
    // The allowance is passed by reference and runs on from line to line, so it covers the whole
    // text.
    auto kept = keep_hashtags_in_line(line, allowance);
    // A line that held nothing but dropped hashtags disappears, while lines that were blank before
    // stay and keep the paragraphs apart.
    if (!kept.empty() || base::is_blank(line)) lines.push_back(std::move(kept));
  }
  return base::join(lines, "\n");
}

/// Empty when no sentence ends in the text.
std::string_view up_to_last_sentence_end(std::string_view text) {
  // Walks backwards. A mark ends a sentence only if white space or the end of the text follows, so
  // "Up 3.5 percent. Now" gives "Up 3.5 percent." and the point in 3.5 is passed over.
  for (bool at_boundary = true; !text.empty();) {
    const auto candidate = text;
    const char32_t c = base::pop_back_char(text);
    if (at_boundary && (c == '.' || c == '!' || c == '?' || c == '\n')) return candidate;
    at_boundary = base::is_white_space(c);
  }
  return {};
}

/// The whole text when it is a single word.
std::string_view without_last_word(std::string_view text) {
  for (auto rest = text; !rest.empty();) {
    if (base::is_white_space(base::pop_back_char(rest))) return base::trim_end(rest);
  }
  return text;
}

// Whole sentences are preferred if they fill more than half the limit: with 280, at least 141
// characters. Otherwise 279 characters are taken, the last word is dropped as it may be
// incomplete, and "…" fills the reserved place.
std::string shorten_to(std::string_view text, size_t limit) {
  const auto sentences = up_to_last_sentence_end(base::first_chars(text, limit));
  if (base::char_count(sentences) > limit / 2) return std::string(base::trim_end(sentences));
  return fmt::format("{}…", without_last_word(base::first_chars(text, limit - 1)));
}

/// Brings the clip's times within the recording; false when too little of it is left or new.
bool fit_clip_times(Clip& clip, double recording_end, const std::vector<Clip>& accepted) {
  if (!clip.start || !clip.end || !std::isfinite(*clip.start) || !std::isfinite(*clip.end)) return false;
  const double start = std::max(0.0, *clip.start);
  // In a recording of 100 seconds, a clip from 80 to 300 becomes 80 to 100.
  const double end = std::min({*clip.end, recording_end, start + kLongestClipSeconds});
  clip.start = start;
  clip.end = end;

  const double length = end - start;
  // Overlap is measured against this clip's own length. After an accepted 0 to 30, a clip from 10
  // to 40 shares 20 of its 30 seconds and is dropped; one from 20 to 50 shares 10 and stays.
  // Accepted clips have passed this function, so their times are set.
  return length >= kShortestClipSeconds && std::ranges::none_of(accepted, [&](const Clip& earlier) {
           return std::min(end, *earlier.end) - std::max(start, *earlier.start) > length / 2;
         });
}

std::vector<Clip> usable_clips(std::vector<Clip> clips, const RepurposeRequest& request) {
  const auto& cues = request.transcript.cues;
  // The latest end among the cues, whichever cue has it. Without cues it is 0, and no timed clip
  // can then reach the shortest length.
  const double recording_end = cues.empty() ? 0 : std::ranges::max_element(cues, {}, &Cue::end)->end;
  std::vector<Clip> accepted;
  for (auto& clip : clips) {
    // Counts accepted clips, so a dropped one leaves its place to a later one.
    if (accepted.size() >= request.clips) break;
    if (base::is_blank(clip.caption)) continue;
    if (request.transcript.is_timed()) {
      if (!fit_clip_times(clip, recording_end, accepted)) continue;
    } else {
      if (base::is_blank(clip.quote)) continue;
      // Without a timed transcript the model's times have nothing to rest on; the quote locates
      // the clip instead.
      clip.start = clip.end = std::nullopt;
    }
    accepted.push_back(std::move(clip));
  }
  return accepted;
}

std::vector<std::string> usable_slides(const std::vector<std::string>& slides) {
  std::vector<std::string> kept;
  for (const auto& slide : slides) {
    if (kept.size() < kMostSlides && !base::is_blank(slide)) kept.emplace_back(base::trim(slide));
  }
  return kept;
}

}  // namespace

std::string fit_repurposed_text(std::string_view text, Network network, std::vector<std::string>& notes) {
  std::string fitted(base::trim(text));
  const auto label = kNetworkLabels[network];

  const size_t hashtags = count_hashtags(fitted);
  // Done before the length check, because losing hashtags may already bring the text within the
  // limit.
  if (network == Network::instagram && hashtags > kInstagramHashtagLimit) {
    fitted = keep_first_hashtags(fitted, kInstagramHashtagLimit);
    notes.push_back(fmt::format("the {} text had {} hashtags; the first {} were kept", label, hashtags,
                                kInstagramHashtagLimit));
  }

  const size_t limit = network_character_limit(network);
  if (base::char_count(fitted) <= limit) return fitted;
  notes.push_back(fmt::format("the {} text was longer than {} characters and was shortened", label, limit));
  return shorten_to(fitted, limit);
}

CheckedPlan resolve_repurpose_clips(RepurposePlan plan, const RepurposeRequest& request) {
  std::vector<std::string> notes;

  // Filtering before fitting keeps notes about dropped clips out of the list.
  plan.clips = usable_clips(std::move(plan.clips), request);
  const auto clip_network = request.clip_network();
  for (auto& clip : plan.clips) {
    clip.caption = fit_repurposed_text(clip.caption, clip_network.value_or(Network::tiktok), notes);
  }
  // Asking for fewer than kFewestClips lowers the bar to the number asked for, so a small request
  // that was met adds no note.
  if (const size_t count = plan.clips.size(); clip_network && count < std::min(request.clips, kFewestClips)) {
    notes.push_back(
        fmt::format("only {} usable clip{} came back: the recording may be short, or the transcript thin",
                    count, count == 1 ? "" : "s"));
  }

  plan.slides = usable_slides(plan.slides);
  plan.linkedin = fit_repurposed_text(plan.linkedin, Network::linkedin, notes);
  plan.x = fit_repurposed_text(plan.x, Network::x, notes);
  plan.instagram = fit_repurposed_text(plan.instagram, Network::instagram, notes);
  if (request.blog == BlogMode::none || (plan.blog && base::is_blank(plan.blog->body))) plan.blog.reset();
  return {std::move(plan), std::move(notes)};
}

}  // namespace inkharbour
