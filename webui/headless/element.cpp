/*
 * Lets a test read and act on one node of an in-memory page. settled() runs pending work before
 * the node is read, and actionable() also checks that the node is still in the page. fire()
 * dispatches an event if somebody listens and settles again, so the handlers' renders are done
 * when it returns. Default actions follow the handlers and are dropped if those removed the
 * element. The node is shared and outlives its removal, but the page is a plain pointer and must
 * outlive the Element.
 */
#include "webui/headless/element.h"

#include <algorithm>
#include <stdexcept>

#include "base/text.h"
#include "base/unicode.h"
#include "webui/headless/page.h"
#include "webui/headless/selector.h"

namespace webui {

using headless::DomNode;

namespace {

template <class Predicate>
DomNode* closest(DomNode& node, Predicate wanted) {
  DomNode* at = &node;
  while (at && !wanted(*at)) at = at->parent;
  return at;
}

bool lists(std::string_view names, EventType event) {
  return std::ranges::count(base::words(names), event_name(event)) != 0;
}

/// As the page has it: a form control is disabled by its own attribute, or by a disabled fieldset around it.
bool is_disabled(const DomNode& node) {
  if (node.attribute("disabled")) return true;
  static constexpr std::string_view controls[] = {"button", "input", "select", "textarea"};
  if (std::ranges::count(controls, node.tag) == 0) return false;
  for (const DomNode* at = node.parent; at; at = at->parent) {
    if (at->tag == "fieldset" && at->attribute("disabled")) return true;
  }
  return false;
}

}  // namespace

Element::Element(headless::Page& page, std::shared_ptr<DomNode> node)
    : page_(&page), node_(std::move(node)) {}

Element Element::find(std::string_view selector) const {
  std::vector<Element> found = find_all(selector);
  if (found.empty()) refuse("nothing matches " + std::string(selector));
  return found.front();
}

Element Element::find_text(std::string_view text, std::string_view selector) const {
  DomNode* best = nullptr;
  for (DomNode* node : select_all(settled(), selector)) {
    // Matches come in document order, so what lies within `best` follows it directly, and the
    // first node outside ends the search. Take a div around a p that reads Add, and another such p
    // after the div: the div is taken, then its p, and the second p ends the loop.
    if (best && !closest(*node, [&](const DomNode& above) { return &above == best; })) break;
    // Only the page's side is trimmed: a `text` with blanks at its ends finds nothing.
    if (base::trim(node->text_content()) == text) best = node;
  }
  if (!best) refuse("no " + std::string(selector) + " reads \"" + std::string(text) + '"');
  return {*page_, best->shared_from_this()};
}

std::vector<Element> Element::find_all(std::string_view selector) const {
  std::vector<Element> elements;
  for (DomNode* node : select_all(settled(), selector))
    elements.emplace_back(*page_, node->shared_from_this());
  return elements;
}

bool Element::has(std::string_view selector) const { return count(selector) != 0; }

size_t Element::count(std::string_view selector) const { return select_all(settled(), selector).size(); }

std::vector<std::string> Element::texts(std::string_view selector) const {
  std::vector<std::string> texts;
  for (const Element& element : find_all(selector)) texts.push_back(element.text());
  return texts;
}

Element Element::parent() const {
  if (!settled().parent) refuse("no parent");
  return {*page_, node_->parent->shared_from_this()};
}

std::string Element::tag() const { return node_->tag; }
std::string Element::text() const { return settled().text_content(); }
std::string Element::html() const { return settled().html(); }
std::optional<std::string> Element::attribute(std::string_view name) const {
  return settled().attribute(name);
}
std::string Element::classes() const { return attribute("class").value_or(""); }
bool Element::has_class(std::string_view name) const { return settled().has_class(name); }
bool Element::checked() const { return attribute("checked").has_value(); }
bool Element::disabled() const { return is_disabled(settled()); }
// in_page() has to come first: it settles the page, which may move the focus.
bool Element::focused() const { return in_page() && page_->dom.focused == node_->id; }
bool Element::is_svg() const { return node_->svg; }
bool Element::in_page() const { return page_->dom.holds(settled()); }

// A select without a value of its own takes that of its selected option, else of its first one,
// and an option without one gives its text. With options A and B, neither having a value, and B
// selected, the result is "B".
std::string Element::value() const {
  if (auto value = attribute("value")) return *value;
  if (node_->tag == "select" && has("option"))
    return find(has("[selected]") ? "[selected]" : "option").value();
  return node_->tag == "option" ? text() : "";
}

bool Element::prevents_default(EventType event) const {
  return closest(settled(), [&](const DomNode& node) { return lists(node.cancelled_events, event); });
}

void Element::click(const Mouse& pointer) const {
  // Ancestors count too: a click on a span inside a disabled button does nothing.
  if (closest(actionable(), is_disabled)) return;
  for (EventType event : {EventType::mousedown, EventType::mouseup, EventType::click}) {
    // A mousedown handler may remove the element; the remaining events are then skipped, where
    // fire() would throw.
    if (in_page()) mouse(event, pointer);
  }
  if (in_page() && !prevents_default(EventType::click)) activate();
}

void Element::double_click() const {
  click();
  click({.repeated = true});
  mouse(EventType::dblclick);
}

void Element::mouse(EventType event, const Mouse& pointer) const {
  fire({.type = event,
        .modifiers = pointer.modifiers,
        .button = pointer.button,
        .repeated = pointer.repeated,
        .client = pointer.client,
        .element = pointer.element});
}

void Element::fill(std::string_view text) const {
  if (is_disabled(actionable())) refuse("the field is disabled");
  if (node_->tag == "select") {
    auto options = find_all("option");
    if (std::ranges::count(options, text, &Element::value) == 0) refuse("no option " + std::string(text));
  }
  // A select reports both at once; a text field reports the change when the user leaves it.
  for (EventType event : {EventType::input, EventType::change}) {
    // The input handler may have removed the field, and then no change is reported.
    if (!in_page()) return;
    std::optional<std::string> before;
    if (event == EventType::input) before = value();
    if (event == EventType::input || node_->tag == "select") node_->properties["value"] = text;
    // Reads the value back instead of passing `text`: if the input handler rewrote a text field,
    // the change event carries the rewritten value.
    fire({.type = event, .value = value(), .value_before = std::move(before)});
  }
}

void Element::type(std::string_view text) const {
  if (is_disabled(actionable())) refuse("the field is disabled");
  for (char32_t c : base::to_chars(text)) {
    // Read anew for each character, so typing builds on what the handler made of the last one.
    // Typing "ab" into an empty field whose handler turns "a" into "A" gives "Ab" in the second
    // event.
    std::string before = value();
    std::string typed = before;
    base::append_char(typed, c);
    node_->properties["value"] = typed;
    fire({.type = EventType::input, .value = typed, .value_before = std::move(before)});
  }
}

void Element::press(std::string_view key, Modifiers modifiers) const {
  fire({.type = EventType::keydown, .key = std::string(key), .modifiers = modifiers});
}

void Element::leave() const { fire({.type = EventType::focusout}); }

void Element::paste(std::string_view text) const {
  fire({.type = EventType::paste, .value = std::string(text)});
  // The default action appends: pasting "cd" into "ab" fills in "abcd", with the input and change
  // events of fill().
  if (in_page() && !prevents_default(EventType::paste)) fill(value() + std::string(text));
}

void Element::drop_files(std::vector<std::filesystem::path> files) const {
  if (!prevents_default(EventType::dragover)) refuse("takes no drop: it lacks prevent_default(dragover)");
  fire({.type = EventType::dragover});
  fire({.type = EventType::drop, .files = std::move(files)});
}

void Element::choose_files(std::vector<std::filesystem::path> files) const {
  if (attribute("type") != "file") refuse("not a file input");
  if (files.size() > 1 && !attribute("multiple")) refuse("takes only one file");
  fire({.type = EventType::change, .files = std::move(files)});
}

DomNode& Element::settled() const {
  page_->settle();
  return *node_;
}

DomNode& Element::actionable() const {
  if (!in_page()) refuse("the element is no longer in the page");
  return *node_;
}

void Element::fire(Event event) const {
  DomNode& node = actionable();
  // Like the real page, report only what somebody listens to.
  if (!closest(node, [&](const DomNode& at) { return lists(at.reported_events, event.type); })) return;
  PageEvent page_event{closest(node, [](const DomNode& at) { return at.id != no_node; })->id, event};
  for (const DomNode* at = &node; at; at = at->parent) {
    // Every ancestor gets the same origin: with client (30, 20) and element (5, 5) it is (25, 15).
    // Client minus origin thus gives the pointer's element position, whichever of them listens.
    page_event.origins.push_back(
        {at->id, {event.client.x - event.element.x, event.client.y - event.element.y}});
  }
  page_->runtime.dispatch(std::move(page_event));
  page_->settle();
}

void Element::activate() const {
  if (auto kind = attribute("type"); node_->tag == "input") {
    // Of the inputs, only these two have a default action here, and a radio button that is on
    // stays on.
    if (kind != "checkbox" && (kind != "radio" || checked())) return;
    // Decided once before the loop, so both events report the same state even if the input handler
    // changes it.
    bool on = !checked();
    for (EventType event : {EventType::input, EventType::change}) {
      if (!in_page()) return;
      node_->properties["checked"] = on ? "true" : "";
      fire({.type = event, .value = value(), .checked = on});
    }
  } else if (DomNode* link = closest(*node_, [](const DomNode& at) { return at.tag == "a"; })) {
    // A link inside a label wins over the label, even when it has no href and so leads nowhere.
    if (auto address = link->attribute("href")) {
      page_->opened_urls.push_back(*address);
      if (page_->runtime.open_link(*address)) page_->settle();
    }
  } else if (DomNode* label = closest(*node_, [](const DomNode& at) { return at.tag == "label"; })) {
    Element whole_label(*page_, label->shared_from_this());
    // The first input gets a whole click, mouse events included. That click ends in the branch for
    // inputs above, so it does not come back here.
    if (whole_label.has("input")) whole_label.find("input").click();
  }
}

void Element::refuse(const std::string& why) const {
  throw std::runtime_error(why + ", in " + node_->html());
}

}  // namespace webui
