/*
 * Shows a draft's stage and publish time and writes changes to them into the plan. A typed time
 * stays in TypedTime until Enter or leaving the field hands it to publish_time_done, which refuses
 * it with a reason or passes it to set_publish_time; a day picked from the calendar is written
 * into the same field and goes the same way. Changes made while the row is shown go through
 * set_post_plan, which reloads the posts after a save and reports a failure in the editor's
 * status.
 */
#include <array>
#include <chrono>

#include "base/text.h"
#include "platform/clock.h"
#include "src/editor/editor_rows.h"
#include "src/posts/plan.h"
#include "src/publishing/site_files.h"
#include "src/screens/helpers.h"
#include "src/screens/month_weeks.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

// For the screen alone. The option values come from kStageNames, because parse_stage_name has to
// read them back.
constexpr auto kStageLabels = base::enum_names<Stage>("Idea", "Draft", "Review");

/// The publish time's field: what is typed while it is not yet taken, why the last one was refused, and
/// the month the picker shows while it is open.
struct TypedTime {
  // No value means that nothing is being typed and the field shows the stored time. An empty
  // string is different: the user has cleared the field, which takes a stored time away.
  Signal<std::optional<std::string>> text;
  Signal<std::string> refused;
  Signal<std::optional<std::chrono::year_month>> picker;
};

// Has to be a form that parse_local_date_time reads, since a picked day is written with it and
// then parsed from the field again.
constexpr std::string_view kShownForm = "%Y-%m-%d %H:%M";
constexpr auto kPickedTime = std::chrono::hours(9);
// The headings of the calendar's columns, so the first day from weeks_of_month has to be a Monday
// for them to fit.
constexpr std::array kWeekdays{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// Checks the queue at the moment of the change, as the post may have left it since the row was
// drawn. The outcome goes back to the caller, because a row that is being dropped has no place to
// show it.
Result<> change_post_plan(const PostRowProps& post, const std::function<void(Entry&)>& change) {
  const ProjectConfig config = TRY(checked_project_config(post.site));
  if (!planned_draft_path(config, post.site, {post.lang, post.filename})) {
    return fail(post.filename + " is not in the queue");
  }
  return update_plan_entry(post.site, post.lang, post.filename, change);
}

// Callers pass lambdas that hold their locals by reference, so the change has to run before this
// returns.
void set_post_plan(const PostRowProps& post, const std::function<void(Entry&)>& change) {
  const auto saved = change_post_plan(post, change);
  if (saved) return reload_posts(post.workspace.app);
  post.workspace.layout.editor.status.set("Couldn't save the schedule: " + saved.error().full());
}

void set_publish_time(const PostRowProps& post, const TypedTime& typed,
                      std::optional<base::LocalDateTime> moment) {
  // Cleared before the save, so that the field falls back to the stored time even if the save
  // fails. It also leaves nothing to store a second time when the field then loses its focus or
  // the row is dropped.
  typed.text.set(std::nullopt);
  typed.refused.set("");
  set_post_plan(post, [&](Entry& entry) {
    entry.publish_at = moment ? std::optional(format_local_date_time(*moment)) : std::nullopt;
  });
}

/// As the field shows a stored time; one that does not read stays as it is written.
std::string shown_publish_time(std::string_view planned) {
  const auto moment = parse_local_date_time(planned);
  return moment ? base::format_date_time(*moment, kShownForm) : std::string(planned);
}

/// A time is taken only as a whole, once the user is done typing it: the plan is never given one that
/// is half typed, and the scheduler publishes a draft whose time has passed on the spot.
void publish_time_done(const PostRowProps& post, const TypedTime& typed, bool planned) {
  const auto typed_text = typed.text.peek();
  // Leaving the field after Enter or Escape ends here, unless Enter was refused: then the text is
  // still there and is checked again.
  if (!typed_text) return;
  const std::string_view text = base::trim(*typed_text);
  if (text.empty()) {
    // An emptied field takes the stored time away; with none stored, there is nothing to write and
    // the field is just reset.
    if (planned) return set_publish_time(post, typed, std::nullopt);
    typed.text.set(std::nullopt);
    return typed.refused.set("");
  }
  const auto moment = parse_local_date_time(text);
  // A year below 1000 gets the same answer as text that does not read. The typed text stays in the
  // field, where it can be corrected.
  if (!moment || moment->date.year() < std::chrono::year(1000)) {
    return typed.refused.set("Not saved: write it as 2026-12-29 07:41 (year-month-day hours:minutes)");
  }
  if (const auto to_come = check_time_to_come(*moment); !to_come)
    return typed.refused.set(to_come.error().message);
  set_publish_time(post, typed, moment);
}

Node publish_time_input(const PostRowProps& post, const TypedTime& typed, const std::string& planned) {
  // Goes by the stored text, not by whether it reads, so a stored time in a wrong form can still
  // be removed by clearing the field.
  const bool is_planned = !planned.empty();
  return input(type("text"), placeholder("YYYY-MM-DD HH:MM"), attr("aria-label", "Publish on"),
               attr("spellcheck", "false"), value(typed.text.read().value_or(shown_publish_time(planned))),
               on_input([=](Event& event) {
                 typed.text.set(event.value);
                 typed.refused.set("");
               }),
               on(EventType::focusout, [=] { publish_time_done(post, typed, is_planned); }),
               on_keydown([=](Event& event) {
                 if (event.key == "Enter") publish_time_done(post, typed, is_planned);
                 // With the typed text gone, the field shows the stored time again, and leaving it
                 // afterwards changes nothing.
                 if (event.key == "Escape") {
                   typed.text.set(std::nullopt);
                   typed.refused.set("");
                 }
               }));
}

/// What the field holds now, as far as it reads: the picker keeps its time of day.
std::optional<base::LocalDateTime> field_moment(const TypedTime& typed, const std::string& planned) {
  // The stored time counts only while nothing is typed. Typed text that does not read gives no
  // moment, even if a time is stored.
  return parse_local_date_time(base::trim(typed.text.peek().value_or(planned)));
}

/// A month to pick a day from; the time of day is the one typed, else 09:00.
Node publish_time_picker(const PostRowProps& post, const TypedTime& typed, const std::string& planned,
                         std::chrono::year_month month) {
  const auto [first, last] = weeks_of_month(month);
  std::vector<base::Date> days;
  // The last day is included, and the range may reach into the neighbouring months, whose days are
  // marked other-month below.
  for (auto day = first; day <= last; day = base::add_days(day, 1)) days.push_back(day);
  const auto picked = field_moment(typed, planned);
  const auto today = platform::today();
  const auto pick = [=](base::Date day) {
    // Read at the click, not taken from the drawing. With 2026-12-29 07:41 in the field, picking
    // the 31st writes 2026-12-31 07:41; with an empty field it writes 2026-12-31 09:00.
    const auto moment = field_moment(typed, planned);
    typed.text.set(base::format_date_time({day, moment ? moment->time : kPickedTime}, kShownForm));
    typed.picker.set(std::nullopt);
    // A picked day passes the same checks as a typed one. If its time is refused, the text stays
    // in the field with the reason under it, although the calendar has closed.
    publish_time_done(post, typed, !planned.empty());
  };
  const auto turn = [=](int months) {
    // The sum carries over the year: one month after December 2026 is January 2027.
    return [=] { typed.picker.set(month + std::chrono::months(months)); };
  };
  return div(cls("time-picker"), attr("role", "dialog"), attr("aria-label", "Pick a day"),
             div(cls("time-picker-bar"),
                 button(cls("btn-micro"), title("The month before"), on_click(turn(-1)), "‹"),
                 span(base::format_date({month / 1}, "%B %Y")),
                 button(cls("btn-micro"), title("The month after"), on_click(turn(1)), "›")),
             div(cls("time-picker-days"),
                 each(kWeekdays, [](const char* name) { return span(cls("time-picker-weekday"), name); }),
                 each(days, [&](const base::Date& day) {
                   const bool other_month = day.year() / day.month() != month;
                   // Days before today cannot be picked. Today can, and whether its time is still
                   // to come is left to publish_time_done.
                   return button(
                       cls("time-picker-day", other_month ? "other-month" : "in-month",
                           day == today ? "today" : "", picked && picked->date == day ? "picked" : ""),
                       disabled(day < today), title(base::format_date(day, "%A %-d %B %Y")),
                       on_click([=] { pick(day); }), std::to_string(unsigned(day.day())));
                 })));
}

Node picker_button(const TypedTime& typed, const std::string& planned) {
  const bool open = typed.picker.read().has_value();
  return button(cls("btn-small", open ? "active" : ""),
                title(open ? "Close the calendar" : "Pick the day from a calendar"),
                attr("aria-expanded", open ? "true" : "false"), on_click([=] {
                  if (typed.picker.peek()) return typed.picker.set(std::nullopt);
                  // Opens at the month of the field's time, or at the current month if the field
                  // holds none that reads.
                  const auto moment = field_moment(typed, planned);
                  const base::Date day = moment ? moment->date : platform::today();
                  typed.picker.set(day.year() / day.month());
                }),
                "📅");
}

Node stage_select(const PostRowProps& post, Stage current) {
  const auto stage_change = [=](Event& event) {
    // A choice is stored at once, unlike the time, and a name that does not read changes nothing.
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
  const TypedTime typed{use_signal<std::optional<std::string>>(), use_signal<std::string>(),
                        use_signal<std::optional<std::chrono::year_month>>()};
  const std::string& refused = typed.refused.read();
  const PostRowProps& post = props.post;
  // A whole time still in the field when the editor goes, with its window or for another post, is the
  // one the user sees there: it is stored, as leaving the field would.
  use_drop([post, text = typed.text] {
    const auto moment = parse_local_date_time(base::trim(text.peek().value_or("")));
    // The same conditions as in publish_time_done, but without a message, as the row is going
    // away. An emptied field stores nothing here, so the planned time stays.
    if (!moment || moment->date.year() < std::chrono::year(1000) || !check_time_to_come(*moment)) return;
    (void)change_post_plan(post, [&](Entry& entry) { entry.publish_at = format_local_date_time(*moment); });
  });
  const auto& publish_at = props.planned.publish_at;
  // For the field and the calendar, an empty string stands for no planned time.
  const std::string planned = publish_at.value_or("");
  const auto& picker_month = typed.picker.read();

  return div(
      cls("meta-row plan-row"), div(cls("field"), label("Stage"), stage_select(post, props.planned.stage)),
      div(cls("field meta-tags"), label("Publish on"),
          div(cls("schedule-row"), publish_time_input(post, typed, planned), picker_button(typed, planned),
              publish_at ? button(cls("btn-small"), title("Don't publish it automatically"),
                                  on_click([=] { set_publish_time(post, typed, std::nullopt); }), "✕")
                         : nothing),
          picker_month ? publish_time_picker(post, typed, planned, *picker_month) : nothing,
          refused.empty() ? nothing : p(cls("field-error"), attr("role", "alert"), refused)));
}

}  // namespace inkharbour
