#pragma once

// A screen's one line of news, kept in a cell.

#include <string>

#include "base/result.h"
#include "webui/html.h"

namespace inkharbour {

/// Nothing while the cell is empty.
inline webui::Node status_line(const webui::Signal<std::string>& status) {
  if (status.read().empty()) return webui::nothing;
  return webui::p(webui::cls("status-msg"), status.read());
}

/// Puts a failure into the line, or empties it; true on success.
template <class T>
bool report_in(const webui::Signal<std::string>& status, const Result<T>& outcome) {
  status.set(outcome ? "" : outcome.error().full());
  return outcome.has_value();
}

}  // namespace inkharbour
