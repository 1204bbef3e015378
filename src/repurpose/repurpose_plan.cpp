/*
 * Reads a model's JSON into a RepurposePlan, accepting many shapes for each member. The lenient
 * readers report success whatever they find, so one odd value leaves a blank or a missing field
 * instead of failing the whole plan. Text members pass through flatten_reply_value, and times
 * through parse_cue_time when they are not plain numbers.
 */
#include "src/repurpose/repurpose_plan.h"

#include <cmath>

#include "base/json.h"
#include "base/json_record.h"
#include "base/text.h"
#include "src/repurpose/cue_time.h"
#include "src/repurpose/reply_value.h"

namespace inkharbour {
namespace {

using base::JsonTree;

Result<> lenient_text(const JsonTree& tree, std::string& text) {
  text = flatten_reply_value(base::to_json_value(tree));
  return {};
}

Result<> lenient_text_list(const JsonTree& tree, std::vector<std::string>& texts) {
  // A single string is split at its line breaks, one entry for each line; blank entries are left
  // in here.
  if (const auto* text = tree.as<std::string>()) {
    for (const auto line : base::lines(*text)) texts.emplace_back(line);
  } else {
    texts = flatten_reply_items(base::to_json_value(tree));
  }
  return {};
}

/// 95, "95", "95s" or "1:35".
Result<> lenient_seconds(const JsonTree& tree, std::optional<double>& seconds) {
  if (const auto* text = tree.as<std::string>()) {
    const auto time = base::trim_end(base::trim(*text), "s");
    const auto number = base::parse_double(time);
    // "95s" loses its "s" and parses as 95. "1:35" is no plain number, so it goes to
    // parse_cue_time and also gives 95. Text that neither can read leaves the time unset.
    seconds = number && std::isfinite(*number) ? number : parse_cue_time(time);
  } else if (double number = 0; base::read_json(tree, number)) {
    seconds = number;
  }
  return {};
}

/// A draft that cannot be read is dropped; the rest of the answer is still worth having.
Result<> read_blog_draft(const JsonTree& tree, std::optional<BlogDraft>& blog) {
  if (tree.is_null()) return {};
  auto& draft = blog.emplace();
  // An answer that is not an object becomes the body alone; the blank title and summary are later
  // filled from the plan's own.
  if (!tree.as<JsonTree::Object>()) return lenient_text(tree, draft.body);
  const auto read = base::RecordReader(tree)
                        .optional("title", draft.title, lenient_text)
                        .optional("summary", draft.summary, lenient_text)
                        .optional("body", draft.body, lenient_text)
                        .finish();
  // The draft was filled in place, so a failed read has to clear it or a half-read one would
  // remain.
  if (!read) blog.reset();
  return {};
}

}  // namespace

static Result<> read_json(const JsonTree& tree, Clip& clip) {
  return base::RecordReader(tree)
      .optional("start", clip.start, lenient_seconds)
      .optional("end", clip.end, lenient_seconds)
      .optional("quote", clip.quote, lenient_text)
      .optional("hook", clip.hook, lenient_text)
      .optional("caption", clip.caption, lenient_text)
      .finish();
}

// The clips are given no reader of their own and rely on the read_json for Clip above.
static Result<> read_json(const JsonTree& tree, RepurposePlan& plan) {
  return base::RecordReader(tree)
      .optional("title", plan.title, lenient_text)
      .optional("summary", plan.summary, lenient_text)
      .optional("clips", plan.clips)
      .optional("slides", plan.slides, lenient_text_list)
      .optional("linkedin", plan.linkedin, lenient_text)
      .optional("x", plan.x, lenient_text)
      .optional("instagram", plan.instagram, lenient_text)
      .optional("blog", plan.blog, read_blog_draft)
      .finish();
}

Result<RepurposePlan> read_repurpose_plan_json(std::string_view text) {
  return base::parse_record<RepurposePlan>(text);
}

}  // namespace inkharbour
