/*
 * Moves a calendar entry to another day, either directly through apply_calendar_change or by way
 * of a small form. open_calendar_edit fills the form's texts, typing updates them inside the
 * edit_form cell, and a render parses them again to decide whether the move button works. A
 * successful move closes the form and shows the month of the new day; a refused one leaves the
 * form open with the texts as typed.
 */
#include "src/screens/planning/calendar_edit.h"

#include <fmt/core.h>

#include "hearthframe/src/library/item_files.h"
#include "src/screens/planning/reschedule.h"
#include "src/screens/select_post.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;

/// None without a date. A time that does not read counts as left empty.
std::optional<PostMoment> typed_moment(const CalendarEdit& edit) {
  const auto day = base::parse_date_time(edit.date_text, "%Y-%m-%d");
  if (!day) return std::nullopt;
  // A time input may add seconds.
  const auto clock = base::parse_date_time(edit.time_text.substr(0, 5), "%H:%M");
  // A date of 2025-03-04 with the time "09:05:30" gives 09:05 on that day; without a readable time
  // it gives the day alone.
  return PostMoment{day->date, clock ? std::optional(clock->time) : std::nullopt};
}

void calendar_move_click(const CalendarState& state) {
  const auto& edit = state.edit_form.peek();
  const auto to = edit ? typed_moment(*edit) : std::nullopt;
  if (!to || !apply_calendar_change(state, edit->entry, *to)) return;
  // `to` is a copy, so its date survives this reset, while `edit` refers into the cell and must
  // not be used after it.
  state.edit_form.set(std::nullopt);
  state.shown_month.set(month_of(to->date));
}

// Needs an open form, because the value is read at once. The listener runs later and checks again,
// as the form may have closed by then.
std::vector<Attr> bind_field(const Signal<std::optional<CalendarEdit>>& form,
                             std::string CalendarEdit::*field) {
  return {value((*form.read()).*field), on_input([=](Event& event) {
            form.with_mut([&](std::optional<CalendarEdit>& edit) {
              if (edit) (*edit).*field = event.value;
            });
          })};
}

}  // namespace

bool apply_calendar_change(const CalendarState& state, const DayEntry& day_entry, const PostMoment& to) {
  const auto& [app, layout] = state.workspace;
  const auto moved = reschedule_post(open_site_folder(app), day_entry, to);
  report_outcome(state, moved);
  // Also done after a refusal, which may mean that the draft has been published or deleted and the
  // calendar is out of date.
  reload_changed_post(app, entry_post_path(day_entry.entry));
  layout.library_items.set(hearthframe::library::load_library_items());
  return moved.has_value();
}

void open_calendar_edit(const CalendarState& state, const DayEntry& day_entry) {
  CalendarEdit edit{day_entry};
  if (const auto date = day_entry_date(day_entry)) edit.date_text = base::format_date(*date);
  if (day_entry.time) edit.time_text = base::format_time(*day_entry.time);
  state.error_text.set(std::nullopt);
  state.edit_form.set(std::move(edit));
}

Node CalendarEditForm(const CalendarState& state) {
  const auto& form = state.edit_form;
  const auto& edit = form.read();
  if (!edit) return nothing;
  return div(cls("calendar-edit"),
             span(cls("calendar-edit-title"), fmt::format("Move “{}” to", entry_title(edit->entry.entry))),
             input(type("date"), bind_field(form, &CalendarEdit::date_text)),
             input(type("time"), title("Leave empty for no time of day"),
                   bind_field(form, &CalendarEdit::time_text)),
             button(cls("btn-small btn-primary"), disabled(!typed_moment(*edit)),
                    on_click([=] { calendar_move_click(state); }), "Move"),
             button(cls("btn-small"), on_click([form] { form.set(std::nullopt); }), "Cancel"));
}

}  // namespace inkharbour
