/*
 * Draws one month of posts and recordings as a grid of days and lets the user drag entries to
 * other days. `Calendar` keeps one `CalendarState` whose signals the bar, the edit form, the cells
 * and the ghost share. A drag fills `dragged`; the grid then tracks the pointer and the cells mark
 * the day beneath it. Releasing over a cell applies the change, while leaving the grid drops it.
 */
#include "src/screens/planning/calendar.h"

#include <array>

#include "hearthframe/src/ui/drag_ghost.h"
#include "hearthframe/src/ui/styles.h"
#include "platform/clock.h"
#include "src/screens/planning/calendar_edit.h"
#include "src/screens/planning/calendar_item.h"
#include "webui/webui.h"

namespace inkharbour {
namespace {

using namespace webui;
using std::chrono::months;
using std::chrono::year_month;

// Monday first, to match the weeks that `weeks_of_month` returns; the cells carry no weekday of
// their own.
constexpr std::array kWeekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

Node calendar_bar(const Signal<year_month>& shown_month) {
  const auto page_by = [&](months step) {
    // Adding months carries over the year: one back from January 2025 is December 2024.
    return on_click([shown_month, step] { shown_month.set(shown_month.peek() + step); });
  };
  return div(
      cls("calendar-bar"), button(cls("btn-small"), page_by(months(-1)), "‹"),
      span(cls("calendar-title"), base::format_date(shown_month.read() / 1, "%B %Y")),
      button(cls("btn-small"), page_by(months(1)), "›"),
      button(cls("btn-small"), on_click([=] { shown_month.set(month_of(platform::today())); }), "Today"),
      span(cls("settings-hint"),
           "Blog and social posts on the day they went out; ⏱ scheduled drafts on the day they go out; "
           "recordings from Tindlewave and Ambrosel on the day they last changed, coloured by where "
           "they stand."));
}

// Taking the entry out of `dragged` ends the drag before the change is applied. The pointer is
// left to the grid's own mouse-up handler.
void drop_on(const CalendarState& state, base::Date date) {
  if (!state.dragged.peek()) return;
  state.drop_day.set(std::nullopt);
  const DayEntry dropped = *state.dragged.take();
  // Dropping an entry on its own day changes nothing. On another day it keeps its time: 09:00 on
  // the 3rd becomes 09:00 on the 10th.
  if (day_entry_date(dropped) != date) apply_calendar_change(state, dropped, {date, dropped.time});
}

// Clears all three drag signals, as no mouse-up in the grid will follow to do it. The entry keeps
// its date.
void abandon_drag(const CalendarState& state) {
  if (!state.dragged.peek()) return;
  state.dragged.set(std::nullopt);
  state.drop_day.set(std::nullopt);
  state.pointer.set(std::nullopt);
}

Node drag_ghost(const CalendarState& state) {
  const auto& dragged = state.dragged.read();
  if (!dragged) return nothing;
  return component(hearthframe::DragGhost,
                   {.classes = dragged->scheduled ? "calendar-item calendar-ghost scheduled"
                                                  : "calendar-item calendar-ghost",
                    .label = entry_title(dragged->entry),
                    .pointer = state.pointer,
                    .grab = state.grab_offset.read()});
}

std::string_view day_class(base::Date date, year_month month) {
  // Tested first, so today stands out even among the days of a neighbouring month that fill up the
  // first or last week.
  if (date == platform::today()) return "today";
  return month_of(date) == month ? "" : "outside";
}

Node day_cell(const CalendarState& state, base::Date date, Node entries) {
  const auto enter = [=] {
    // Without a drag under way, passing over a day must not mark it as a target.
    if (state.dragged.peek()) state.drop_day.set(date);
  };
  return div(cls("calendar-day", day_class(date, state.shown_month.read()),
                 state.drop_day.read() == date ? "drop" : ""),
             on_mouseenter(enter), on_mouseup([=] { drop_on(state, date); }),
             div(cls("calendar-day-number"), base::format_date(date, "%-d")), std::move(entries));
}

// Makes a cell for each day in the range, with or without entries, since a skipped day would shift
// all later ones to the wrong weekday. May 2024 gives 35 cells, five full rows.
std::vector<Node> day_cells(const CalendarState& state, const DayMap& days) {
  const bool show_lang = state.workspace.app.posts.read().langs.size() > 1;
  const auto item = [&](const DayEntry& entry) { return calendar_item(state, entry, show_lang); };
  const auto [first, last] = weeks_of_month(state.shown_month.read());

  std::vector<Node> cells;
  for (base::Date date = first; date <= last; date = base::add_days(date, 1)) {
    const auto day = days.find(date);
    cells.push_back(day_cell(state, date, day == days.end() ? nothing : each(day->second, item)));
  }
  return cells;
}

Node calendar_grid(const CalendarState& state, const DayMap& days) {
  const auto follow_pointer = [=](Event& event) {
    // Tracked only during a drag, so ordinary mouse movement does not touch the signal that the
    // ghost follows.
    if (state.dragged.peek()) state.pointer.set(event.client);
  };
  return div(cls("calendar-grid", state.dragged.read() ? "dragging" : ""), on_mousemove(follow_pointer),
             on_mouseup([pointer = state.pointer] { pointer.set(std::nullopt); }),
             on_mouseleave([=] { abandon_drag(state); }), drag_ghost(state),
             // In the grid, so that they share its columns when its scroll bar narrows them.
             each(kWeekdays, [](const char* name) { return div(cls("calendar-weekday"), name); }),
             day_cells(state, days));
}

}  // namespace

Node Calendar(const Workspace& workspace) {
  // Made once and kept between renders; a new state at each render would lose the shown month and
  // any drag in progress.
  const CalendarState& state = use_once([&] {
    return CalendarState{.workspace = workspace, .shown_month = Signal(month_of(platform::today()))};
  });
  // Depends on the posts, the library items and the shown month, but on none of the drag signals,
  // so dragging alone gives no reason to gather the entries again.
  const DayMap& days = use_memo([&] {
    return gather_calendar_entries(workspace.app.posts.read(), workspace.layout.library_items.read(),
                                   weeks_of_month(state.shown_month.read()));
  });

  const auto& error = state.error_text.read();
  return fragment(
      style_sheet(hearthframe::library_styles),
      div(cls("calendar"), calendar_bar(state.shown_month), component(CalendarEditForm, state),
          error ? p(cls("repurpose-error calendar-error"), *error) : nothing, calendar_grid(state, days)));
}

}  // namespace inkharbour
