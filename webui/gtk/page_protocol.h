#pragma once

// What passes between the program and bridge.js.

#include "base/json_fwd.h"
#include "webui/gtk/input_order.h"
#include "webui/host.h"

namespace webui::gtk {

extern const std::string_view bridge_script;

/// The script that applies `edits`, which were made knowing the first `events_seen` events.
std::string apply_call(std::span<const Edit> edits, std::uint64_t events_seen);
/// The script that runs `source` and reports on it.
std::string run_call(ScriptId id, std::string_view source);
/// The script that asks the page to report the input it handles until it has handled this much.
std::string report_input_call(InputOrder::Counts input);
/// The script that answers a message of the kind "picture".
std::string paste_picture_call(std::string_view png);

/// A message of the kind "event".
std::optional<PageEvent> read_event(const base::Json& message);
/// A message of the kind "handled".
InputOrder::Counts read_handled(const base::Json& message);
/// A member of a message; 0 or false when it is missing.
double number_member(const base::Json& message, std::string_view key);
bool flag_member(const base::Json& message, std::string_view key);

}  // namespace webui::gtk
