/*
 * Turns the arguments of markup into Attr values, which the element templates pass on to a
 * NodeBuilder. The short functions reduce to a few makers: `attr` for attributes,
 * `switch_property` for on/off properties and `on` for listeners. A switched-off flag or an empty
 * class list comes back as `nothing`, which the builder drops. Listeners carry an event type and
 * no name, and that keeps several of them on one element apart.
 */
#include "webui/html.h"

namespace webui::inline html {
namespace {

// Off is the empty string and not "false", because the page takes any non-empty value as on.
Attr switch_property(std::string_view name, bool on) {
  return {Attr::Kind::property, name, on ? "true" : ""};
}

}  // namespace

Node style_sheet(std::string_view css) { return element("style", css); }

Attr attr(std::string_view name, std::string_view value) {
  return {Attr::Kind::attribute, name, std::string(value)};
}

// An attribute like `disabled` counts by its presence, even when empty, so off must yield no
// attribute at all.
Attr flag(std::string_view name, bool present) { return present ? attr(name, "") : nothing; }

Attr cls(std::string_view first, std::string_view second, std::string_view third, std::string_view fourth) {
  std::string names;
  for (std::string_view name : {first, second, third, fourth}) {
    // Puts a blank only between two names that are there: "row", "", "on" gives "row on".
    if (!names.empty() && !name.empty()) names += ' ';
    names += name;
  }
  // An empty class would still add a trailing blank to an earlier one when NodeBuilder joins them.
  if (names.empty()) return nothing;
  return {Attr::Kind::attribute, "class", std::move(names)};
}

Attr alt(std::string_view text) { return attr("alt", text); }
Attr href(std::string_view text) { return attr("href", text); }
Attr id(std::string_view text) { return attr("id", text); }
Attr placeholder(std::string_view text) { return attr("placeholder", text); }
Attr src(std::string_view text) { return attr("src", text); }
Attr style(std::string_view text) { return attr("style", text); }
Attr title(std::string_view text) { return attr("title", text); }
Attr type(std::string_view text) { return attr("type", text); }
Attr disabled(bool on) { return flag("disabled", on); }
Attr multiple(bool on) { return flag("multiple", on); }

// A property, because the attribute of that name only sets a field's default and not what it shows
// now.
Attr value(std::string_view text) { return {Attr::Kind::property, "value", std::string(text)}; }
Attr checked(bool on) { return switch_property("checked", on); }
Attr selected(bool on) { return switch_property("selected", on); }

// Reading the cell during the render subscribes the component to it, so what the listener writes
// comes back as new markup. A further `on_input` on the element is kept beside this one.
std::vector<Attr> bind_value(const Signal<std::string>& cell) {
  return {value(cell.read()), on_input([cell](Event& event) { cell.set(event.value); })};
}

std::vector<Attr> bind_checked(const Signal<bool>& cell) {
  return {checked(cell.read()), on_change([cell](Event& event) { cell.set(event.checked); })};
}

Attr autofocus() { return {Attr::Kind::autofocus, "", ""}; }
// The name stays empty because NodeBuilder::finish looks this up by kind and an empty name.
Attr raw_html(std::string html) { return {Attr::Kind::raw_html, "", std::move(html)}; }

Attr on(EventType event, Listener listener) { return {Attr::Kind::listener, event, std::move(listener)}; }
Attr on_click(Listener listener) { return on(EventType::click, std::move(listener)); }
Attr on_first_click(Listener listener) {
  return on_click([listener = std::move(listener)](Event& event) {
    if (!event.repeated) listener(event);
  });
}
Attr on_dblclick(Listener listener) { return on(EventType::dblclick, std::move(listener)); }
Attr on_contextmenu(Listener listener) { return on(EventType::contextmenu, std::move(listener)); }
Attr on_mousedown(Listener listener) { return on(EventType::mousedown, std::move(listener)); }
Attr on_mousemove(Listener listener) { return on(EventType::mousemove, std::move(listener)); }
Attr on_mouseup(Listener listener) { return on(EventType::mouseup, std::move(listener)); }
Attr on_mouseenter(Listener listener) { return on(EventType::mouseenter, std::move(listener)); }
Attr on_mouseleave(Listener listener) { return on(EventType::mouseleave, std::move(listener)); }
Attr on_keydown(Listener listener) { return on(EventType::keydown, std::move(listener)); }
Attr on_input(Listener listener) { return on(EventType::input, std::move(listener)); }
Attr on_change(Listener listener) { return on(EventType::change, std::move(listener)); }
Attr on_paste(Listener listener) { return on(EventType::paste, std::move(listener)); }
Attr on_dragover(Listener listener) { return on(EventType::dragover, std::move(listener)); }
Attr on_dragleave(Listener listener) { return on(EventType::dragleave, std::move(listener)); }
Attr on_drop(Listener listener) { return on(EventType::drop, std::move(listener)); }

// The listener is empty: the page needs only the event's type to cancel the default by itself.
Attr prevent_default(EventType event) { return {Attr::Kind::prevent_default, event, Listener()}; }

Attr stop_propagation(EventType event) {
  return on(event, [](Event& arrived) { arrived.stop_propagation(); });
}

std::vector<Attr> on_open(Listener listener) {
  return {attr("tabindex", "0"), attr("role", "button"), on_click(listener),
          on_keydown([listener](Event& event) {
            // Enter pressed in a control inside the element arrives here too, and without
            // `at_target` it would also open the element. Ctrl+Enter and Alt+Enter are ignored,
            // Shift+Enter is not.
            if (event.at_target && event.key == "Enter" && !event.modifiers.ctrl && !event.modifiers.alt) {
              listener(event);
            }
          })};
}

}  // namespace webui::inline html
