/*
 * Takes a recording's transcript through one model call to drafts in the site's queues. The reply
 * is reduced to its JSON, read as a plan and repaired against the request before anything is
 * written. A failure at any step ends the run with that step's error, while repairs travel on as
 * notes.
 */
#include "src/repurpose/pipeline.h"

#include <fmt/core.h>

#include "base/unicode.h"
#include "src/repurpose/plan_checks.h"

namespace inkharbour {

Result<> check_transcript(const Transcript& transcript) {
  if (transcript.is_empty()) return fail("the transcript is empty");
  return {};
}

Result<RepurposePlan> extract_reply_json(std::string_view reply) {
  const size_t open = reply.find('{');
  const size_t close = reply.rfind('}');
  // Without a "{", open is npos, which is greater than any close, so the second test covers that
  // case too.
  if (close == reply.npos || close < open) return fail("the model's reply had no JSON in it");
  const auto json = reply.substr(open, close - open + 1);
  auto plan = TRY(with_context(read_repurpose_plan_json(json), "the model's reply wasn't the JSON asked for"));
  // JSON of some other shape reads as a plan of nothing, which would make one empty draft.
  if (plan == RepurposePlan{}) {
    constexpr size_t kShown = 200;
    const auto shown = base::first_chars(json, kShown);
    return fail(fmt::format("the model's reply wasn't the plan asked for: it held {}{}", shown,
                            shown.size() < json.size() ? "…" : ""));
  }
  return plan;
}

Result<RepurposeOutcome> repurpose_recording(const ModelAccess& access, const Path& site,
                                             const ProjectConfig& config, const RepurposeRequest& request) {
  // Checked first, so an empty transcript costs no model call.
  TRY(check_transcript(request.transcript));
  auto prompt = build_repurpose_prompt(request, config);
  const auto reply = TRY(chat_completion({access, std::move(prompt.system), std::move(prompt.user)}));

  auto [plan, notes] = resolve_repurpose_clips(TRY(extract_reply_json(reply)), request);
  if (prompt.transcript_cut) {
    // Put ahead of the notes from the plan checks, since a cut transcript can explain them.
    notes.insert(notes.begin(), fmt::format("the transcript is long: only its first {} characters were read",
                                            kTranscriptLimit));
  }
  // Must come after the checks: drafts are written from the repaired plan, not from the reply.
  auto drafts = TRY(write_repurpose_drafts(site, config, request, plan));
  return RepurposeOutcome{std::move(plan), std::move(drafts), std::move(notes)};
}

}  // namespace inkharbour
