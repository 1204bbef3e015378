#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "webui/callback.h"
#include "webui/event.h"

namespace webui {

/// Stands for no child or no attribute: `error ? p(*error) : nothing`.
inline constexpr struct Nothing {
} nothing;

namespace detail {
struct NodeData;
}

/// A piece of markup: an element, a text, a fragment, a component or nothing. Immutable and cheap to
/// copy. It compares by identity, so it can be a property.
class Node {
 public:
  Node();
  Node(Nothing);
  Node(std::string text);
  Node(std::string_view text);
  Node(const char* text);
  /// A fragment.
  Node(std::vector<Node> children);
  explicit Node(std::shared_ptr<detail::NodeData> data);
  // Out of line, so that markup does not compile to a heap of inlined reference counting.
  Node(const Node&);
  Node(Node&&) noexcept;
  Node& operator=(const Node&);
  Node& operator=(Node&&) noexcept;
  ~Node();

  /// This node under an identity among its siblings. It keeps its elements, cells and tasks wherever
  /// it moves in a list, and is built anew when the key changes.
  [[nodiscard]] Node key(std::string key) const&;
  [[nodiscard]] Node key(std::string key) &&;

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const Node&) const = default;
  const detail::NodeData& data() const;

 private:
  std::shared_ptr<detail::NodeData> data_;
};

using Listener = Callback<Event&>;

/// Anything said about an element other than its children; html.h has the functions that make them.
struct Attr {
  enum class Kind { none, attribute, property, listener, prevent_default, raw_html, autofocus };

  Attr(Nothing = {});
  Attr(Kind kind, std::string_view name, std::string value);
  Attr(Kind kind, EventType event, Listener listener);
  Attr(const Attr&);
  Attr(Attr&&) noexcept;
  Attr& operator=(const Attr&);
  Attr& operator=(Attr&&) noexcept;
  ~Attr();

  Kind kind = Kind::none;
  EventType event = EventType::click;
  std::string name;
  std::string value;
  Listener listener;
};

namespace detail {

/// A component function together with the properties to call it with.
struct ComponentCall {
  using Identity = void (*)();
  explicit ComponentCall(Identity function) : identity(function) {}
  virtual ~ComponentCall() = default;
  virtual Node render() const = 0;
  /// `other` has the same identity.
  virtual bool same_props(const ComponentCall& other) const = 0;
  Identity identity;
};

template <class Props>
struct CallWithProps final : ComponentCall {
  using Component = Node (*)(const Props&);
  CallWithProps(Component function, Props&& given)
      : ComponentCall(reinterpret_cast<Identity>(function)), props(std::move(given)) {}
  Node render() const override { return reinterpret_cast<Component>(identity)(props); }
  bool same_props([[maybe_unused]] const ComponentCall& other) const override {
    if constexpr (std::equality_comparable<Props>) {
      return props == static_cast<const CallWithProps&>(other).props;
    }
    return false;
  }
  Props props;
};

/// Takes ownership of `call`.
Node component_node(const ComponentCall* call);

/// Collects the arguments of an element or, without a tag, of a fragment.
class NodeBuilder {
 public:
  explicit NodeBuilder(std::string_view tag);
  ~NodeBuilder();
  void add(Nothing);
  void add(Node child);
  void add(Attr attr);
  void add(std::vector<Attr> attrs);
  Node finish();

 private:
  std::shared_ptr<NodeData> data_;
};

}  // namespace detail

/// A use of the component `function`. When the parent renders again, the component does too unless
/// `Props` has an operator== that finds the properties unchanged.
template <class Props>
Node component(Node (*function)(const Props&), std::type_identity_t<Props> props) {
  return detail::component_node(new detail::CallWithProps<Props>(function, std::move(props)));
}
Node component(Node (*function)());

}  // namespace webui
