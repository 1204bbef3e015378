#pragma once

// The cells that the calendar's grid, entries and edit form share.

#include <chrono>
#include <optional>
#include <string>

#include "src/screens/app_state.h"
#include "src/screens/planning/calendar_entries.h"
#include "webui/event.h"

namespace inkharbour {

/// The edit form, with its fields as typed.
struct CalendarEdit {
  DayEntry entry;
  std::string date_text;
  std::string time_text;
};

/// Lives as long as the calendar is shown.
struct CalendarState {
  Workspace workspace;
  webui::Signal<std::optional<std::string>> error_text;
  webui::Signal<std::chrono::year_month> shown_month;
  webui::Signal<std::optional<DayEntry>> dragged;
  webui::Signal<std::optional<base::Date>> drop_day;
  webui::Signal<std::optional<webui::Point>>
      pointer;  ///< Read only by the ghost: it changes with every move.
  webui::Signal<webui::Point> grab_offset;
  webui::Signal<std::optional<CalendarEdit>> edit_form;

  bool operator==(const CalendarState&) const = default;
};

inline std::chrono::year_month month_of(base::Date date) { return date.year() / date.month(); }

/// Shows an error in the error line; a success clears the line.
inline void report_outcome(const CalendarState& state, const Result<>& outcome) {
  state.error_text.set(outcome ? std::nullopt : std::optional(outcome.error().full()));
}

}  // namespace inkharbour
