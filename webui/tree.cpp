/*
 * Keeps a tree of Mounted nodes in step with the markup that components render, and collects the
 * differences as edits for the page. Rendering leads into patch_children, which reuses, mounts or
 * drops children and goes on through patch() or mount() for those that stay or arrive. A Cursor
 * travels along and holds the page position behind which the next node goes, so children must be
 * handled in order. take_edits() hands over the collected edits, and dispatch() carries events
 * from the page to the listeners. Mounted::properties records what the page holds, including what
 * the user entered.
 */
#include "webui/tree.h"

#include <algorithm>

#include "webui/matching.h"
#include "webui/node_data.h"
#include "webui/sanitize.h"

namespace webui::detail {
namespace {

using Kind = NodeData::Kind;
using Op = Edit::Op;

/// The last of the page's nodes that `mounted` puts into its parent element.
NodeId last_page_node(const Mounted& mounted) {
  // Goes backwards and skips children without a page node: for a fragment of text 5 and a
  // component that renders nothing, the answer is 5.
  if (mounted.id != no_node) return mounted.id;
  for (size_t i = mounted.children.size(); i-- > 0;) {
    if (NodeId id = last_page_node(*mounted.children[i]); id != no_node) return id;
  }
  return no_node;
}

int depth_below(const Mounted* mounted) {
  while (!mounted->instance) mounted = mounted->parent;
  return mounted->instance->depth + 1;
}

std::string event_names(const NodeData& element, Attr::Kind kind) {
  std::string names;
  for (const Attr& attr : element.attrs) {
    if (attr.kind != kind) continue;
    if (!names.empty()) names += ' ';
    names += event_name(attr.event);
  }
  return names;
}

std::string* page_property(Mounted& element, std::string_view name) {
  for (auto& [known, value] : element.properties) {
    if (known == name) return &value;
  }
  return nullptr;
}

}  // namespace

Tree::Tree(Runtime& runtime, Node root) : runtime_(runtime), root_{.node = std::move(root)} {
  root_.instance = std::make_shared<Instance>(runtime, root_, 0);
}

void Tree::render_again(Instance& instance) {
  Cursor cursor = cursor_before(*instance.place);
  render_component(*instance.place, cursor);
}

std::vector<Edit> Tree::take_edits() {
  // The node's value wins over the user's unless a render has taken that up: with `a` in the node
  // and `ab` typed, the record says `ab`, and patch_properties sends `a` again.
  for (NodeId id : std::exchange(changed_by_user_, {})) {
    if (auto found = elements_.find(id); found != elements_.end()) patch_properties(*found->second);
  }
  // Last, because only an element that is in the page can take the focus.
  for (NodeId id : std::exchange(to_focus_, {})) {
    if (elements_.contains(id)) edits_.push_back({Op::focus, id});
  }
  return std::exchange(edits_, {});
}

void Tree::dispatch(PageEvent& page_event) {
  auto target = elements_.find(page_event.target);
  if (target == elements_.end()) return;  // Removed while the event was on its way.
  Event& event = page_event.event;

  if (event.type == EventType::input || event.type == EventType::change) {
    // The page already shows the new value, so the record follows without an edit.
    if (std::string* value = page_property(*target->second, "value")) *value = event.value;
    if (std::string* checked = page_property(*target->second, "checked"))
      *checked = event.checked ? "true" : "";
    changed_by_user_.push_back(page_event.target);
  }

  bool bubbles = event.type != EventType::mouseenter && event.type != EventType::mouseleave;
  // Handlers only queue work, so the mounted nodes stay valid on the way up. A stopped event still
  // reaches the other listeners of the same node.
  for (Mounted* at = target->second; at && !event.stopped; at = bubbles ? at->parent : nullptr) {
    event.at_target = at == target->second;
    event.element = event.client;
    // With the pointer at x 120 and the element's origin at 100, the listener sees 20; without a
    // known origin it sees client coordinates.
    for (const auto& [id, origin] : page_event.origins) {
      if (id == at->id) event.element = {event.client.x - origin.x, event.client.y - origin.y};
    }
    for (const Attr& attr : at->node.data().attrs) {
      if (attr.kind == Attr::Kind::listener && attr.event == event.type) attr.listener(event);
    }
  }
}

// Looks through the earlier siblings, nearest first, and climbs until an ancestor has a page
// element. For a component behind text 9 in element 7 the result is {7, 9}; no_node as `after`
// means the front of the parent.
Tree::Cursor Tree::cursor_before(const Mounted& mounted) {
  NodeId after = no_node;
  for (const Mounted* at = &mounted; at->parent; at = at->parent) {
    for (size_t i = at->index; after == no_node && i-- > 0;) after = last_page_node(*at->parent->children[i]);
    if (at->parent->id != no_node) return {at->parent->id, after};
  }
  return {root_node, after};
}

std::unique_ptr<Mounted> Tree::mount(const Node& node, Mounted& parent, Cursor& cursor) {
  auto mounted = std::make_unique<Mounted>(Mounted{.node = node, .parent = &parent, .svg = parent.svg});
  const NodeData& data = node.data();
  switch (data.kind) {
    case Kind::fragment: patch_children(*mounted, data.children, cursor); break;
    case Kind::component:
      mounted->instance = std::make_shared<Instance>(runtime_, *mounted, depth_below(&parent));
      render_component(*mounted, cursor);
      break;
    case Kind::text:
      mounted->id = ++last_id_;
      edits_.push_back({.op = Op::create_text, .id = mounted->id, .value = data.text});
      move(*mounted, cursor);
      break;
    case Kind::element:
      mounted->id = ++last_id_;
      mounted->svg = parent.svg || data.text == "svg";
      // The pointer stays valid until unmount() erases it, because the Mounted lives on the heap
      // and only its unique_ptr moves.
      elements_[mounted->id] = mounted.get();
      edits_.push_back({mounted->svg ? Op::create_svg_element : Op::create_element, mounted->id, data.text});
      // Filled before it is inserted, so that the finished subtree enters its parent in one step.
      // The empty NodeData makes every attribute count as new.
      patch_element(*mounted, NodeData());
      move(*mounted, cursor);
      if (data.find(Attr::Kind::autofocus)) to_focus_.push_back(mounted->id);
      break;
  }
  return mounted;
}

void Tree::patch(Mounted& mounted, const Node& node, Cursor& cursor) {
  // old_node keeps the previous data alive while `before` refers to it.
  Node old_node = std::exchange(mounted.node, node);
  const NodeData& before = old_node.data();
  const NodeData& after = node.data();
  // The same data means unchanged markup, which is skipped; the cursor still has to pass its nodes
  // below.
  if (&before != &after) {
    switch (after.kind) {
      case Kind::fragment: return patch_children(mounted, after.children, cursor);
      case Kind::component:
        if (!after.call->same_props(*before.call)) return render_component(mounted, cursor);
        // Closures of the last render may refer to its properties, so those are the ones to keep.
        mounted.node = old_node;
        break;
      case Kind::text:
        if (before.text != after.text) {
          edits_.push_back({.op = Op::set_text, .id = mounted.id, .value = after.text});
        }
        break;
      case Kind::element: patch_element(mounted, before); break;
    }
  }
  if (NodeId last = last_page_node(mounted); last != no_node) cursor.after = last;
}

void Tree::render_component(Mounted& mounted, Cursor& cursor) {
  Node markup = mounted.instance->render(*mounted.node.data().call);
  patch_children(mounted, {&markup, 1}, cursor);
}

void Tree::patch_element(Mounted& element, const NodeData& before) {
  const NodeData& after = element.node.data();
  patch_attributes(element.id, before, after);

  const Attr* old_html = before.find(Attr::Kind::raw_html);
  const Attr* html = after.find(Attr::Kind::raw_html);
  // Cleared before the children are mounted, or it would wipe them out.
  if (old_html && !html) edits_.push_back({Op::set_html, element.id});
  size_t edits_before_children = edits_.size();
  Cursor inside{element.id, no_node};
  patch_children(element, after.children, inside);
  // Set after the old children have been removed. The comparison uses the unsanitized text, so
  // unchanged html is not sanitized again.
  if (html && (!old_html || old_html->value != html->value)) {
    edits_.push_back({.op = Op::set_html, .id = element.id, .value = sanitize_html(html->value)});
  }

  // A select's value names one of its options, so it is set after them, and again when they change.
  if (after.text == "select" && edits_.size() != edits_before_children) element.properties.clear();
  patch_properties(element);
}

// Properties are only reset here when they are gone; their values go out in patch_properties,
// which compares with the page instead of the old markup.
void Tree::patch_attributes(NodeId id, const NodeData& before, const NodeData& after) {
  for (const Attr& attr : before.attrs) {
    if (attr.kind == Attr::Kind::attribute && !after.find(attr.kind, attr.name)) {
      edits_.push_back({Op::remove_attribute, id, attr.name});
    } else if (attr.kind == Attr::Kind::property && !after.find(attr.kind, attr.name)) {
      edits_.push_back({Op::set_property, id, attr.name});
    }
  }
  for (const Attr& attr : after.attrs) {
    if (attr.kind != Attr::Kind::attribute) continue;
    const Attr* old = before.find(attr.kind, attr.name);
    if (!old || old->value != attr.value) edits_.push_back({Op::set_attribute, id, attr.name, attr.value});
  }

  std::string reported = event_names(after, Attr::Kind::listener);
  std::string cancelled = event_names(after, Attr::Kind::prevent_default);
  if (reported != event_names(before, Attr::Kind::listener) ||
      cancelled != event_names(before, Attr::Kind::prevent_default)) {
    edits_.push_back({Op::listen, id, std::move(reported), std::move(cancelled)});
  }
}

void Tree::patch_properties(Mounted& element) {
  const NodeData& data = element.node.data();
  std::erase_if(element.properties,
                [&](const auto& property) { return !data.find(Attr::Kind::property, property.first); });
  for (const Attr& attr : data.attrs) {
    if (attr.kind != Attr::Kind::property) continue;
    std::string* in_page = page_property(element, attr.name);
    if (in_page && *in_page == attr.value) continue;
    if (in_page) {
      *in_page = attr.value;
    } else {
      element.properties.emplace_back(attr.name, attr.value);
    }
    edits_.push_back({Op::set_property, element.id, attr.name, attr.value});
  }
}

void Tree::patch_children(Mounted& parent, std::span<const Node> nodes, Cursor& cursor) {
  auto& children = parent.children;
  // Same number, and each continues in its place: nothing moves, and the indexes stay right.
  if (std::ranges::equal(
          children, nodes, continues, [](const auto& child) -> auto& { return child->node; })) {
    for (size_t i = 0; i < nodes.size(); ++i) patch(*children[i], nodes[i], cursor);
    return;
  }

  std::vector<std::unique_ptr<Mounted>> old = std::exchange(children, {});
  children.resize(nodes.size());
  std::vector<Match> matches;
  if (!old.empty()) {
    std::vector<Node> old_nodes;
    for (const auto& child : old) old_nodes.push_back(child->node);
    matches = match_children(old_nodes, nodes);
  }
  // What is taken out of `old` leaves null behind, so the rest are the ones to remove. On a first
  // mount `matches` is empty and all children are null.
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].old_index != Match::none) children[i] = std::move(old[matches[i].old_index]);
  }
  // What goes does so first, so that its drop guards have run when its successor renders.
  for (const auto& gone : old) {
    if (!gone) continue;
    remove(*gone);
    unmount(*gone);
  }

  for (size_t i = 0; i < nodes.size(); ++i) {
    if (children[i]) {
      // A copy, because patch() must start in front of the child: if nodes 4 and 5 move behind 2,
      // move() leaves its cursor at 5, while patch() begins again at 2.
      Cursor destination = cursor;
      if (matches[i].moves) move(*children[i], destination);
      patch(*children[i], nodes[i], cursor);
    } else {
      children[i] = mount(nodes[i], parent, cursor);
    }
    // cursor_before() relies on this to find the earlier siblings.
    children[i]->index = i;
  }
}

void Tree::move(const Mounted& mounted, Cursor& cursor) {
  // Fragments and components have no page node of their own, so their children move one by one; an
  // element takes its contents along.
  if (mounted.id == no_node) {
    for (const auto& child : mounted.children) move(*child, cursor);
    return;
  }
  edits_.push_back({.op = Op::insert, .id = mounted.id, .parent = cursor.parent, .after = cursor.after});
  cursor.after = mounted.id;
}

void Tree::remove(const Mounted& mounted) {
  if (mounted.id != no_node) return edits_.push_back({Op::remove, mounted.id});
  for (const auto& child : mounted.children) remove(*child);
}

// Children go first, so an inner component is unmounted before the one that contains it.
void Tree::unmount(Mounted& mounted) {
  for (const auto& child : mounted.children) unmount(*child);
  if (mounted.instance) mounted.instance->unmount();
  elements_.erase(mounted.id);
}

}  // namespace webui::detail
