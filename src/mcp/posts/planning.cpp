/*
 * Sets when a post is due or which date it bears. schedule_post confirms the draft and then
 * changes the plan, by one path for blog drafts, which have a stage, and another for network
 * drafts, which have only a time. set_date leaves the plan alone and writes to the post's own
 * front matter. The blog path and set_date read the stored result back for their answers.
 */
#include "src/mcp/posts/planning.h"

#include <fmt/format.h>

#include "base/text.h"
#include "platform/files.h"
#include "src/mcp/post_lookup.h"
#include "src/posts/plan.h"
#include "src/posts/post_changes.h"
#include "src/site/frontmatter.h"

namespace inkharbour::mcp {
namespace {

// No argument gives an empty optional, which is no error: the stage then stays as it is. An
// unknown name is refused.
Result<std::optional<Stage>> stage_arg(const Json& arguments) {
  const auto name = base::text_member(arguments, "stage");
  if (!name) return std::nullopt;
  if (const auto stage = parse_stage_name(*name)) return stage;
  return fail(fmt::format("stage is idea, draft or review, not {}", *name));
}

/// A blank text clears the time; without the argument the time stays as it is. A blog draft's time must
/// be to come, as in the window. A network's draft only stands on the calendar, so it may be put on a
/// day gone by.
Result<std::optional<PublishTimeChange>> publish_at_arg(const Json& arguments, PostKind kind) {
  // Three outcomes must stay apart. A missing argument gives an empty optional, "  " gives a
  // change with no time in it, and a valid time gives a change that holds it in local form.
  const auto given = base::text_member(arguments, "publish_at");
  if (!given) return std::nullopt;
  const auto text = base::trim(*given);
  if (text.empty()) return PublishTimeChange{};
  const auto moment = parse_publish_time_argument(text);
  if (!moment) return fail(fmt::format("publish_at is {}, not {}", kDateArgumentForms, text));
  if (!kind) TRY(check_time_to_come(*moment));
  return PublishTimeChange{format_local_date_time(*moment)};
}

ToolOutcome schedule_blog_draft(const PostArgs& post, const Json& arguments) {
  const auto stage = TRY(stage_arg(arguments));
  // The kind is passed as unset, which turns on the check that refuses a time gone by.
  const auto time = TRY(publish_at_arg(arguments, std::nullopt));
  // A blank publish_at counts as given here, as clearing the time is a change too.
  if (!stage && !time) return fail("give stage, publish_at, or both");
  TRY(plan_set_draft_entry(post.site, post.lang, post.filename, stage, time));

  // Loaded again after the change, so a call that gives only the stage still reports the time that
  // the plan already held, and the other way round.
  const auto entry = plan_draft_entry(*load_shared_plan(post.site), post.lang, post.filename);
  return Json{{"post", post.filename},
              {"stage", kStageNames[entry.stage]},
              {"publish_at", base::or_null(entry.publish_at)}};
}

ToolOutcome schedule_network_draft(const PostArgs& post, Network network, const Json& arguments) {
  // Looks at the raw member, so that a stage of any type is refused and not just a text. An
  // explicit null passes as if it weren't there.
  if (!base::member(arguments, "stage").is_null()) {
    return fail(fmt::format("{} drafts have no stage; give publish_at only", kNetworkLabels[network]));
  }
  const auto time = TRY(publish_at_arg(arguments, network));
  if (!time) return fail("give publish_at, or an empty string to unschedule");
  // An empty `publish_at` inside the change unschedules the post; the test above only rules out a
  // missing argument.
  TRY(plan_schedule_network_post(post.site, network, post.lang, post.filename, time->publish_at));

  const auto note = fmt::format(
      "Inkharbour can't post to {}: the date puts the draft on the calendar. Once it is posted, "
      "publish_post with kind {} records it.",
      kNetworkLabels[network], kNetworkNames[network]);
  return Json{{"post", post.filename}, {"publish_at", base::or_null(time->publish_at)}, {"note", note}};
}

}  // namespace

ToolOutcome schedule_post(const Json& arguments) {
  const auto post = TRY(read_post_args(arguments));
  // Run for its check alone, so that the plan gets no entry for a draft that isn't there.
  TRY(find_draft_file(post));
  return post.kind ? schedule_network_draft(post, *post.kind, arguments)
                   : schedule_blog_draft(post, arguments);
}

ToolOutcome set_date(const Json& arguments) {
  const auto post = TRY(read_post_args(arguments));
  const auto moment = TRY(optional_date_arg(arguments, "date"));
  if (!moment) return fail("date is required");
  const auto place = TRY(where_arg(arguments, Place::published));
  const auto path = TRY(post_path_for(post, place));
  // post_path_for gives a path whether or not the file exists, so this is the test for it.
  if (!platform::is_file(path)) return no_post_there(post, path);
  TRY(set_post_date(path, /*short_form=*/post.kind.has_value(), *moment, post.config.front_matter));

  // Read back from the file, as the date may stand under a key other than `date`. That name is the
  // fallback, and the answer holds null if the key has no text.
  const auto front_matter = parse_front_matter(platform::read_text(path).value_or(""));
  const auto key = post_date_key(front_matter, any_post_dating()).value_or("date");
  return Json{{"post", platform::path_text(path)}, {"date", base::or_null(front_matter_text(front_matter, key))}};
}

}  // namespace inkharbour::mcp
