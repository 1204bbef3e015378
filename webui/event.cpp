/*
 * Maps event types to the page's event names and back through one table, indexed by the
 * enumerator's value.
 */
#include "webui/event.h"

#include <algorithm>
#include <array>

namespace webui {
namespace {

constexpr auto names = std::to_array<std::string_view>(
    {"click", "dblclick", "contextmenu", "mousedown", "mousemove", "mouseup", "mouseenter", "mouseleave",
     "keydown", "input", "change", "paste", "dragover", "dragleave", "drop", "focusout"});
// Catches a missing or extra name but not two in the wrong order; focusout must stay the last
// enumerator.
static_assert(names.size() == static_cast<size_t>(EventType::focusout) + 1);

}  // namespace

std::string_view event_name(EventType type) { return names[static_cast<size_t>(type)]; }

std::optional<EventType> event_named(std::string_view name) {
  auto found = std::ranges::find(names, name);
  if (found == names.end()) return std::nullopt;
  return static_cast<EventType>(found - names.begin());
}

}  // namespace webui
