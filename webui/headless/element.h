#pragma once

#include <memory>

#include "webui/event.h"

namespace webui {

namespace headless {
struct DomNode;
class Page;
}  // namespace headless

/// The pointer in a simulated mouse event.
struct Mouse {
  Point client;
  Point element;  ///< Within the listening element.
  MouseButton button = MouseButton::primary;
  Modifiers modifiers;
  bool repeated = false;  ///< The second click of a double click.
};

/// An element of a HeadlessHost's page, as a test sees it. It follows the element through renders.
/// Every call first lets the page settle, and every action again afterwards. What a user could not do
/// (acting on an element that is gone or that is not there to be found) throws, which fails the test
/// with the page's markup.
///
/// Selectors are CSS: `tag`, `*`, `.class`, `#id`, `[name]`, `[name=value]`, `[name*='part']`, joined by
/// a blank or `>`. A leading `>` means a child of this element.
class Element {
 public:
  Element(headless::Page& page, std::shared_ptr<headless::DomNode> node);

  /// The first match within this element.
  Element find(std::string_view selector) const;
  /// The first match whose whole text, trimmed, is `text`; the innermost if matches nest.
  Element find_text(std::string_view text, std::string_view selector = "*") const;
  std::vector<Element> find_all(std::string_view selector) const;
  bool has(std::string_view selector) const;
  size_t count(std::string_view selector) const;
  /// The text of every match.
  std::vector<std::string> texts(std::string_view selector) const;
  Element parent() const;

  std::string tag() const;
  /// All text within, without style sheets.
  std::string text() const;
  /// For reading, not for a browser: attributes sorted, nothing escaped, style sheets left empty.
  std::string html() const;
  std::optional<std::string> attribute(std::string_view name) const;
  /// The class attribute, empty if there is none.
  std::string classes() const;
  bool has_class(std::string_view name) const;
  std::string value() const;
  bool checked() const;
  bool disabled() const;
  bool focused() const;
  bool is_svg() const;
  bool in_page() const;
  /// Whether the page would cancel this event's default action here.
  bool prevents_default(EventType event) const;

  /// Press, release and click; nothing if disabled. Toggles a checkbox, follows a link, and passes from
  /// a label to the input within it.
  void click(const Mouse& mouse = {}) const;
  void double_click() const;
  /// A single mouse event, or dragover or dragleave.
  void mouse(EventType event, const Mouse& mouse = {}) const;
  /// Replaces the field's value, or chooses a select's option, with an input and a change event.
  void fill(std::string_view text) const;
  /// Appends to the field's value, with an input event for each character.
  void type(std::string_view text) const;
  void press(std::string_view key, Modifiers modifiers = {}) const;
  /// The keyboard focus leaves the element.
  void leave() const;
  void paste(std::string_view text) const;
  /// The element must prevent the default of dragover, as in a browser.
  void drop_files(std::vector<std::filesystem::path> files) const;
  /// For a file input.
  void choose_files(std::vector<std::filesystem::path> files) const;

 private:
  headless::DomNode& settled() const;
  headless::DomNode& actionable() const;
  void fire(Event event) const;
  void activate() const;
  [[noreturn]] void refuse(const std::string& why) const;

  headless::Page* page_;
  std::shared_ptr<headless::DomNode> node_;
};

}  // namespace webui
