#include "platform/clock.h"
#include "src/editor/editor_rows.h"
#include "src/publishing/plan.h"
#include "src/publishing/site_files.h"
#include "src/screens/helpers.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

constexpr auto kStageLabels = base::enum_names<Stage>("Idea", "Draft", "Review");

/// The publish time's input while it is ahead of the plan, and why its last time was refused.
struct TypedTime {
  Signal<std::optional<std::string>> text;
  Signal<std::string> refused;
};

Result<> change_post_plan(const PostRowProps& post, const std::function<void(Entry&)>& change) {
  const ProjectConfig config = TRY(checked_project_config(post.site));
  if (!planned_draft_path(config, post.site, {post.lang, post.filename})) {
    return fail(post.filename + " is not in the queue");
  }
  return update_plan_entry(post.site, post.lang, post.filename, change);
}

void set_post_plan(const PostRowProps& post, const std::function<void(Entry&)>& change) {
  const auto saved = change_post_plan(post, change);
  if (saved) return reload_posts(post.workspace.app);
  post.workspace.layout.editor.status.set("Couldn't save the schedule: " + saved.error().full());
}

void set_publish_time(const PostRowProps& post, const TypedTime& typed,
                      std::optional<base::LocalDateTime> moment) {
  typed.text.set(std::nullopt);
  typed.refused.set("");
  set_post_plan(post, [&](Entry& entry) {
    entry.publish_at = moment ? std::optional(format_local_date_time(*moment)) : std::nullopt;
  });
}

/// The input reports every step: on the way to the 28th it says the 2nd, and its calendar picks today with
/// the present minute. The scheduler would publish such a draft on the spot, so a time that has passed
/// waits until the user is done with the input, and is refused then.
void publish_time_change(const PostRowProps& post, const TypedTime& typed, const std::string& text) {
  const auto moment = parse_local_date_time(text);
  if (moment && *moment <= platform::local_now()) return typed.text.set(text);
  set_publish_time(post, typed, moment);
}

void publish_time_done(const PostRowProps& post, const TypedTime& typed) {
  const auto moment = parse_local_date_time(typed.text.take().value_or(""));
  // A year of fewer than four digits is one that was left half typed.
  if (!moment || moment->date.year() < std::chrono::year(1000)) return;
  if (const auto to_come = check_time_to_come(*moment); !to_come) return typed.refused.set(to_come.error().message);
  set_publish_time(post, typed, moment);
}

Node publish_time_input(const PostRowProps& post, const TypedTime& typed, const std::string& planned) {
  const std::string shown = typed.text.read().value_or(planned);
  return input(type("datetime-local"), cls(shown.empty() ? "unset" : ""), value(shown),
               on_change([=](Event& event) { publish_time_change(post, typed, event.value); }),
               on(EventType::focusout, [=] { publish_time_done(post, typed); }),
               on_keydown([=](Event& event) {
                 if (event.key == "Enter") publish_time_done(post, typed);
               }));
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
  const TypedTime typed{use_signal<std::optional<std::string>>(), use_signal<std::string>()};
  const std::string& refused = typed.refused.read();
  const PostRowProps& post = props.post;
  const auto& publish_at = props.planned.publish_at;

  return div(cls("meta-row plan-row"),
             div(cls("field"), label("Stage"), stage_select(post, props.planned.stage)),
             div(cls("field meta-tags"), label("Publish on"),
                 div(cls("schedule-row"), publish_time_input(post, typed, publish_at.value_or("")),
                     publish_at ? button(cls("btn-small"), title("Don't publish it automatically"),
                                         on_click([=] { set_publish_time(post, typed, std::nullopt); }), "✕")
                                : nothing),
                 refused.empty() ? nothing : p(cls("field-error"), attr("role", "alert"), refused)));
}

}  // namespace inkharbour
