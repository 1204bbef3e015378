#include "platform/clock.h"
#include "src/editor/editor_rows.h"
#include "src/site_settings.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr auto kStageLabels = base::enum_names<Stage>("Idea", "Draft", "Review");

/// How long a publish time in the past must stand before it counts.
constexpr std::chrono::seconds kPauseBeforePastTime{4};

/// The publish time's input while it is ahead of the plan.
using TypedTime = Signal<std::optional<std::string>>;

void set_post_plan(const PostRowProps& post, const std::function<void(Entry&)>& change) {
  const bool queued =
      planned_draft_path(load_project_config(post.site), post.site, {post.lang, post.filename}).has_value();
  const auto saved = queued ? update_plan_entry(post.site, post.lang, post.filename, change)
                            : fail(post.filename + " is not in the queue");
  if (saved) return reload_posts(post.workspace.app);
  // A time in the past may be written after the editor has gone.
  const LayoutState& layout = post.workspace.layout;
  const auto& line = layout.editor.post.peek() ? layout.editor.status : layout.notice;
  line.set("Couldn't save the schedule: " + saved.error().full());
}

void set_publish_time(const PostRowProps& post, const TypedTime& typed,
                      std::optional<base::LocalDateTime> moment) {
  typed.set(std::nullopt);
  set_post_plan(post, [&](Entry& entry) {
    entry.publish_at = moment ? std::optional(format_local_date_time(*moment)) : std::nullopt;
  });
}

Task<> set_past_time_task(PostRowProps post, TypedTime typed, std::string text, base::LocalDateTime moment) {
  AWAIT(sleep_for(kPauseBeforePastTime));
  if (typed.peek() == text) set_publish_time(post, typed, moment);
}

/// The input reports every digit, so that on the way to the 28th it says the 2nd, and on the way to 2027
/// the year 20. The scheduler would publish such a draft on the spot.
void publish_time_change(const PostRowProps& post, const TypedTime& typed, const std::string& text) {
  const auto moment = parse_local_date_time(text);
  if (!moment || *moment > platform::local_now()) return set_publish_time(post, typed, moment);
  typed.set(text);
  if (moment->date.year() >= std::chrono::year(1000))
    spawn(post.workspace.layout.scope, set_past_time_task(post, typed, text, *moment));
}

Node stage_select(const PostRowProps& post, Stage current) {
  const auto stage_change = [=](Event& event) {
    if (const auto stage = parse_stage_name(event.value))
      set_post_plan(post, [&](Entry& entry) { entry.stage = *stage; });
  };
  return select(value(kStageNames[current]), on_change(stage_change),
                each(std::array{Stage::idea, Stage::draft, Stage::review}, [&](Stage stage) {
                  return option(value(kStageNames[stage]), selected(stage == current), kStageLabels[stage]);
                }));
}

}  // namespace

Node editor_meta_row(const MetaRowProps& props) {
  const TypedTime typed = use_signal<std::optional<std::string>>();
  const PostRowProps& post = props.post;
  const auto& publish_at = props.planned.publish_at;

  return div(cls("meta-row plan-row"),
             div(cls("field"), label("Stage"), stage_select(post, props.planned.stage)),
             div(cls("field meta-tags"), label("Publish on"),
                 div(cls("schedule-row"),
                     input(type("datetime-local"), value(typed.read().value_or(publish_at.value_or(""))),
                           on_change([=](Event& event) { publish_time_change(post, typed, event.value); })),
                     publish_at ? button(cls("btn-small"), title("Don't publish it automatically"),
                                         on_click([=] { set_publish_time(post, typed, std::nullopt); }), "✕")
                                : nothing)));
}

}  // namespace inkharbour
