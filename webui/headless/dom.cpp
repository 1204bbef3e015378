/*
 * Keeps a page as a tree in memory and changes it by edits that name nodes by id. Nodes made by
 * edits are owned by the id map and, once inserted, by their parent as well; nodes parsed from raw
 * HTML have no id and belong to the tree alone. Parent pointers own nothing, so detaching and
 * destruction must clear them. An edit that names an unknown node throws, and the queries read the
 * tree as the edits so far have left it.
 */
#include "webui/headless/dom.h"

#include <algorithm>
#include <stdexcept>

#include "base/encoding.h"
#include "base/text.h"
#include "webui/html_tokens.h"

namespace webui::headless {
namespace {

// Does nothing without a parent. A node that only the tree owned is destroyed by the end of the
// statement, so the caller must not use it afterwards.
void detach(DomNode& node) {
  if (node.parent) std::erase(std::exchange(node.parent, nullptr)->children, node.shared_from_this());
}

DomNode& append_child(DomNode& parent) {
  DomNode& child = *parent.children.emplace_back(std::make_shared<DomNode>());
  child.parent = &parent;
  return child;
}

void set_html(DomNode& element, std::string_view html) {
  while (!element.children.empty()) detach(*element.children.back());
  DomNode* open = &element;
  for (const HtmlToken& token : tokenize_html(html)) {
    if (token.kind == HtmlToken::Kind::text) {
      append_child(*open).text = base::decode_html_references(token.text);
    } else if (token.kind == HtmlToken::Kind::start_tag) {
      DomNode& child = append_child(*open);
      child.tag = token.text;
      for (const auto& [name, value] : token.attributes) {
        // For a repeated attribute emplace keeps the first value, as HTML parsers do.
        child.attributes.emplace(name, base::decode_html_references(value));
      }
      // A void element has no end tag, so it must not become the open one, or what follows would
      // land inside it.
      if (!is_void_element(token.text)) open = &child;
    } else {
      // An end tag closes the nearest open element of its name and all within it: in
      // "<b><i>x</b>y" the walk goes from i up to b, and y lands beside b. One that matches
      // nothing is ignored.
      DomNode* closed = open;
      while (closed != &element && closed->tag != token.text) closed = closed->parent;
      if (closed != &element) open = closed->parent;
    }
  }
}

void collect_elements(const DomNode& node, std::vector<DomNode*>& found) {
  for (const auto& child : node.children) {
    if (!child->tag.empty()) found.push_back(child.get());
    collect_elements(*child, found);
  }
}

}  // namespace

DomNode::~DomNode() {
  // A child may live on through the id map, and must not point to a parent that is gone.
  for (const auto& child : children) child->parent = nullptr;
}

std::optional<std::string> DomNode::attribute(std::string_view name) const {
  if (auto found = properties.find(name); found != properties.end()) {
    // An empty property means off, except for "value": a field emptied by an edit gives "", not
    // the text of its attribute.
    if (name != "value" && found->second.empty()) return std::nullopt;
    return found->second;
  }
  if (auto found = attributes.find(name); found != attributes.end()) return found->second;
  return std::nullopt;
}

bool DomNode::has_class(std::string_view name) const {
  auto found = attributes.find("class");
  return found != attributes.end() && std::ranges::count(base::words(found->second), name) != 0;
}

std::string DomNode::text_content() const {
  std::string content = text;
  for (const auto& child : children) {
    if (child->tag != "style") content += child->text_content();
  }
  return content;
}

std::string DomNode::html() const {
  if (tag.empty()) return text;
  std::string markup = '<' + tag;
  for (const auto& [name, value] : attributes) markup += ' ' + name + "=\"" + value + '"';
  markup += '>';
  if (is_void_element(tag)) return markup;
  if (tag != "style") {
    for (const auto& child : children) markup += child->html();
  }
  return markup + "</" + tag + '>';
}

std::vector<DomNode*> DomNode::descendants() const {
  std::vector<DomNode*> found;
  collect_elements(*this, found);
  return found;
}

Dom::Dom() { create(root_node).tag = "body"; }

void Dom::apply(const Edit& edit) {
  using enum Edit::Op;
  bool creates = edit.op == create_element || edit.op == create_svg_element || edit.op == create_text;
  // Only the creating edits may bring a new id; for the others at() throws when the id is unknown.
  DomNode& node = creates ? create(edit.id) : *nodes_.at(edit.id);
  switch (edit.op) {
    case create_element:
    case create_svg_element:
      node.tag = edit.name;
      node.svg = edit.op == create_svg_element;
      break;
    case create_text:
    case set_text: node.text = edit.value; break;
    case set_attribute: node.attributes[edit.name] = edit.value; break;
    case remove_attribute: node.attributes.erase(edit.name); break;
    case set_property: node.properties[edit.name] = edit.value; break;
    case set_html: headless::set_html(node, edit.value); break;
    case listen:
      node.reported_events = edit.name;
      node.cancelled_events = edit.value;
      break;
    case insert: this->insert(edit); break;
    case remove:
      // Detached first: the id map still owns the node, so the reference stays good until forget
      // erases it.
      detach(node);
      forget(node);
      break;
    case focus: focused = edit.id; break;
  }
}

bool Dom::holds(const DomNode& node) const {
  const DomNode* top = &node;
  while (top->parent) top = top->parent;
  // A node never inserted, or inside a detached part, ends at some other top.
  return top->id == root_node;
}

DomNode& Dom::create(NodeId id) {
  DomNode& node = *(nodes_[id] = std::make_shared<DomNode>());
  node.id = id;
  return node;
}

void Dom::insert(const Edit& edit) {
  std::shared_ptr<DomNode> node = nodes_.at(edit.id);
  // Moving a node takes the focus from it and from whatever it contains, so the walk goes up from
  // the focused node. The focused id may have been removed already, hence the check.
  for (DomNode* at = nodes_.contains(focused) ? nodes_[focused].get() : nullptr; at; at = at->parent) {
    if (at == node.get()) focused = no_node;
  }
  // Must come before the search: in a move under the same parent, this erasure would invalidate
  // the iterators.
  detach(*node);
  node->parent = nodes_.at(edit.parent).get();
  auto& siblings = node->parent->children;
  // From the back, where most nodes go.
  auto before = edit.after == no_node ? siblings.rend()
                                      : std::find(siblings.rbegin(), siblings.rend(), nodes_.at(edit.after));
  if (edit.after != no_node && before == siblings.rend()) throw std::logic_error("inserted after a stranger");
  // With children a, b, c and an insertion after b, the reverse iterator stands at b and its base
  // at c, so the node lands between them. With no_node the base of rend is the beginning, so the
  // node goes first.
  siblings.insert(before.base(), node);
}

void Dom::forget(const DomNode& node) {
  for (const auto& child : node.children) forget(*child);
  // The id is copied because erasing may destroy the node that holds it.
  nodes_.erase(NodeId(node.id));
}

}  // namespace webui::headless
