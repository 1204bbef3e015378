#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace webui {

/// Named as in the page. All but mouseenter and mouseleave bubble.
enum class EventType {
  click,
  dblclick,
  contextmenu,
  mousedown,
  mousemove,
  mouseup,
  mouseenter,
  mouseleave,
  keydown,
  input,
  change,
  paste,
  dragover,
  dragleave,
  drop,
  focusout,
};
std::string_view event_name(EventType type);
std::optional<EventType> event_named(std::string_view name);

enum class MouseButton { primary, middle, secondary, other };

/// In CSS pixels.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
  bool operator==(const Modifiers&) const = default;
};

/// What a listener is told. Fields that do not apply to the event's type keep their defaults.
struct Event {
  EventType type = EventType::click;
  std::string value;                         ///< input, change: the field's value; paste: the text.
  /// input: the field's value just before, as the page had it, where the page says. The page may not
  /// have taken in a value that the program gave the field since.
  std::optional<std::string> value_before;
  bool checked = false;                      ///< input, change: a checkbox's or radio button's state.
  std::vector<std::filesystem::path> files;  ///< change of a file input, drop: full paths, in order.
  std::string key;                           ///< keydown: "a", "Enter", "Escape", ...
  Modifiers modifiers;
  MouseButton button = MouseButton::primary;
  bool repeated = false;  ///< click: not the first of a double or triple click.
  Point client;           ///< The pointer within the window.
  Point element;          ///< The pointer within the element whose listener is running.
  bool at_target = false;  ///< The listener's element is the one the event happened to, not an ancestor.
  bool stopped = false;

  /// Keeps the event from the listeners of the ancestors.
  void stop_propagation() { stopped = true; }
};

}  // namespace webui
