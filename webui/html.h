#pragma once

#include "webui/node.h"
#include "webui/signal.h"

/// The vocabulary of markup. An element takes attributes, listeners and children (nodes, strings,
/// vectors of nodes) in any order:
///
///     div(cls("row", chosen ? "on" : ""), on_click([=] { pick(); }), span(name), "…")
///
/// Where a variable hides one of these names, write `html::title(title)`.
namespace webui::inline html {

/// Any element. Those within an `svg` are made in the SVG namespace.
template <class... Parts>
Node element(std::string_view tag, Parts&&... parts) {
  detail::NodeBuilder builder(tag);
  (builder.add(static_cast<Parts&&>(parts)), ...);
  return builder.finish();
}

/// Several nodes without an element around them.
template <class... Children>
Node fragment(Children&&... children) {
  return element({}, static_cast<Children&&>(children)...);
}

/// A fragment of `render(item)` for every item. Give the nodes keys if items can come, go or move.
template <class Items, class F>
Node each(Items&& items, F&& render) {
  detail::NodeBuilder builder({});
  for (auto&& item : items) builder.add(render(item));
  return builder.finish();
}

#define WEBUI_ELEMENT(tag)                           \
  template <class... Parts>                          \
  Node tag(Parts&&... parts) {                       \
    detail::NodeBuilder builder(#tag);               \
    (builder.add(static_cast<Parts&&>(parts)), ...); \
    return builder.finish();                         \
  }
WEBUI_ELEMENT(a)
WEBUI_ELEMENT(aside)
WEBUI_ELEMENT(b)
WEBUI_ELEMENT(br)
WEBUI_ELEMENT(button)
WEBUI_ELEMENT(code)
WEBUI_ELEMENT(details)
WEBUI_ELEMENT(div)
WEBUI_ELEMENT(em)
WEBUI_ELEMENT(footer)
WEBUI_ELEMENT(h1)
WEBUI_ELEMENT(h2)
WEBUI_ELEMENT(h3)
WEBUI_ELEMENT(h4)
WEBUI_ELEMENT(header)
WEBUI_ELEMENT(hr)
WEBUI_ELEMENT(img)
WEBUI_ELEMENT(input)
WEBUI_ELEMENT(label)
WEBUI_ELEMENT(li)
WEBUI_ELEMENT(nav)
WEBUI_ELEMENT(ol)
WEBUI_ELEMENT(option)
WEBUI_ELEMENT(p)
WEBUI_ELEMENT(pre)
WEBUI_ELEMENT(section)
WEBUI_ELEMENT(select)
WEBUI_ELEMENT(small)
WEBUI_ELEMENT(span)
WEBUI_ELEMENT(strong)
WEBUI_ELEMENT(summary)
WEBUI_ELEMENT(svg)
WEBUI_ELEMENT(textarea)
WEBUI_ELEMENT(ul)
#undef WEBUI_ELEMENT

/// A `style` element.
Node style_sheet(std::string_view css);

/// Any attribute.
Attr attr(std::string_view name, std::string_view value);
/// Any attribute that is either present or absent.
Attr flag(std::string_view name, bool present = true);

/// The class attribute, of the names that are not empty. Several on one element add up.
Attr cls(std::string_view first, std::string_view second = {}, std::string_view third = {},
         std::string_view fourth = {});
Attr alt(std::string_view text);
Attr href(std::string_view text);
Attr id(std::string_view text);
Attr placeholder(std::string_view text);
Attr src(std::string_view text);
Attr style(std::string_view text);
Attr title(std::string_view text);
Attr type(std::string_view text);
Attr disabled(bool on = true);
Attr multiple(bool on = true);

/// A field with `value` or `checked` is controlled: once its input or change listeners have run, it
/// shows what the markup says. The page is only written to where it differs, so the caret stays.
Attr value(std::string_view text);
Attr checked(bool on);
Attr selected(bool on);
/// `value` from the cell, and a listener that writes every input back.
std::vector<Attr> bind_value(const Signal<std::string>& cell);
/// `checked` from the cell, and a listener that writes every change back.
std::vector<Attr> bind_checked(const Signal<bool>& cell);

/// The element takes the keyboard focus when it is created.
Attr autofocus();
/// The element's content as HTML, in place of children. It passes through sanitize_html.
Attr raw_html(std::string html);

/// A listener is a closure that takes `Event&` or nothing. It runs after the render has returned, so
/// it must capture by value.
Attr on(EventType event, Listener listener);
Attr on_click(Listener listener);
/// Ignores the second click of a double click, which lands on whatever the first put under the pointer.
Attr on_first_click(Listener listener);
Attr on_dblclick(Listener listener);
Attr on_contextmenu(Listener listener);
Attr on_mousedown(Listener listener);
Attr on_mousemove(Listener listener);
Attr on_mouseup(Listener listener);
Attr on_mouseenter(Listener listener);
Attr on_mouseleave(Listener listener);
Attr on_keydown(Listener listener);
Attr on_input(Listener listener);
Attr on_change(Listener listener);
Attr on_paste(Listener listener);
Attr on_dragover(Listener listener);
Attr on_dragleave(Listener listener);
Attr on_drop(Listener listener);
/// Has the page cancel the event's default action, here and below. Listeners run too late for that.
Attr prevent_default(EventType event);
/// A listener that only keeps the event from the ancestors.
Attr stop_propagation(EventType event);

/// For an element that opens something and holds other controls, as a list's row: Tab reaches it, and
/// `listener` runs on a click, and on Enter while the element itself has the focus.
std::vector<Attr> on_open(Listener listener);

}  // namespace webui::inline html
