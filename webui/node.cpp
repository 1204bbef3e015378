/*
 * Implements markup as shared pointers to NodeData, where a null pointer stands for nothing. A
 * NodeBuilder fills one NodeData and gives it away in `finish`; from then on copies of the Node
 * share it, so `key` copies the data before changing it unless it is the sole owner. A component
 * becomes a node holding a ComponentCall, whose function pointer serves as its identity.
 */
#include "webui/node.h"

#include <algorithm>

#include "webui/node_data.h"

namespace webui {

using detail::NodeData;

namespace {

struct CallWithoutProps final : detail::ComponentCall {
  using ComponentCall::ComponentCall;
  // The pointer must be cast back to its real type, as calling it through another is undefined.
  Node render() const override { return reinterpret_cast<Node (*)()>(identity)(); }
  bool same_props(const ComponentCall&) const override { return true; }
};

Node node_of(NodeData data) { return Node(std::make_shared<NodeData>(std::move(data))); }

}  // namespace

Node::Node() = default;
Node::Node(Nothing) {}
Node::Node(std::string text) : Node(node_of({.kind = NodeData::Kind::text, .text = std::move(text)})) {}
Node::Node(std::string_view text) : Node(std::string(text)) {}
Node::Node(const char* text) : Node(std::string(text)) {}
Node::Node(std::vector<Node> children) : Node(node_of({.children = std::move(children)})) {}
Node::Node(std::shared_ptr<NodeData> data) : data_(std::move(data)) {}
Node::Node(const Node&) = default;
Node::Node(Node&&) noexcept = default;
Node& Node::operator=(const Node&) = default;
Node& Node::operator=(Node&&) noexcept = default;
Node::~Node() = default;

// The copy raises the use count, so the overload below duplicates the data and this node keeps its
// old key.
Node Node::key(std::string key) const& { return Node(*this).key(std::move(key)); }

Node Node::key(std::string key) && {
  // A null node has a count of 0 and turns into an empty fragment here, which gives the key a
  // place to live.
  if (data_.use_count() != 1) data_ = std::make_shared<NodeData>(data());
  data_->key = std::move(key);
  return std::move(*this);
}

// Lets callers read a null node as a fragment without children.
const NodeData& Node::data() const {
  static const NodeData empty_fragment;
  return data_ ? *data_ : empty_fragment;
}

Attr::Attr(Nothing) {}
Attr::Attr(Kind kind, std::string_view name, std::string value)
    : kind(kind), name(name), value(std::move(value)) {}
Attr::Attr(Kind kind, EventType event, Listener listener)
    : kind(kind), event(event), listener(std::move(listener)) {}
Attr::Attr(const Attr&) = default;
Attr::Attr(Attr&&) noexcept = default;
Attr& Attr::operator=(const Attr&) = default;
Attr& Attr::operator=(Attr&&) noexcept = default;
Attr::~Attr() = default;

Node component(Node (*function)()) {
  return detail::component_node(
      new CallWithoutProps(reinterpret_cast<detail::ComponentCall::Identity>(function)));
}

namespace detail {

const Attr* NodeData::find(Attr::Kind wanted, std::string_view name) const {
  for (const Attr& attr : attrs) {
    if (attr.kind == wanted && attr.name == name) return &attr;
  }
  return nullptr;
}

Node component_node(const ComponentCall* call) {
  return node_of({.kind = NodeData::Kind::component, .call = std::shared_ptr<const ComponentCall>(call)});
}

NodeBuilder::NodeBuilder(std::string_view tag) : data_(std::make_shared<NodeData>()) {
  data_->kind = tag.empty() ? NodeData::Kind::fragment : NodeData::Kind::element;
  data_->text = tag;
}

NodeBuilder::~NodeBuilder() = default;

// Adds an empty node and does not skip it, because children without keys are matched by position.
// In `div(error ? p(*error) : nothing, input())` the input stays at index 1 either way.
void NodeBuilder::add(Nothing) { add(Node()); }

void NodeBuilder::add(Node child) { data_->children.push_back(std::move(child)); }

void NodeBuilder::add(Attr attr) {
  if (attr.kind == Attr::Kind::none) return;
  auto earlier = std::ranges::find_if(data_->attrs, [&](const Attr& other) {
    // Listeners and other nameless attributes are not merged. Of those with a name, classes add up
    // ("a" and "b" give "a b"), and otherwise the last value wins.
    return !attr.name.empty() && other.kind == attr.kind && other.name == attr.name;
  });
  if (earlier == data_->attrs.end()) {
    data_->attrs.push_back(std::move(attr));
  } else if (attr.name == "class") {
    earlier->value += ' ' + attr.value;
  } else {
    earlier->value = std::move(attr.value);
  }
}

void NodeBuilder::add(std::vector<Attr> attrs) {
  for (Attr& attr : attrs) add(std::move(attr));
}

Node NodeBuilder::finish() {
  if (!data_->children.empty() && data_->find(Attr::Kind::raw_html)) {
    misuse("an element with raw_html has no children");
  }
  // Moves the data out, so the builder cannot be used after this.
  return Node(std::move(data_));
}

}  // namespace detail
}  // namespace webui
