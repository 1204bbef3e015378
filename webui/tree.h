#pragma once

#include <unordered_map>

#include "webui/host.h"
#include "webui/instance.h"

namespace webui::detail {

/// A node as it stands in the page.
struct Mounted {
  Node node;
  Mounted* parent = nullptr;
  size_t index = 0;  ///< Among the parent's children.
  /// A component has one child, what it rendered.
  std::vector<std::unique_ptr<Mounted>> children;
  NodeId id = no_node;  ///< Elements and texts only.
  bool svg = false;     ///< Whether elements below are SVG.
  std::shared_ptr<Instance> instance;
  /// An element's properties as the page has them, which the user's input changes too.
  std::vector<std::pair<std::string, std::string>> properties;
};

/// The mounted tree: turns renders into edits, and finds the listeners of events.
class Tree {
 public:
  /// `root` is a component; it is left for render_again.
  Tree(Runtime& runtime, Node root);

  Instance& root() { return *root_.instance; }
  void render_again(Instance& instance);
  /// The edits since the last call.
  std::vector<Edit> take_edits();
  void dispatch(PageEvent& page_event);
  void unmount_all() { unmount(root_); }

 private:
  /// Where the next node goes in the page.
  struct Cursor {
    NodeId parent;
    NodeId after;
  };

  static Cursor cursor_before(const Mounted& mounted);
  std::unique_ptr<Mounted> mount(const Node& node, Mounted& parent, Cursor& cursor);
  void patch(Mounted& mounted, const Node& node, Cursor& cursor);
  void render_component(Mounted& mounted, Cursor& cursor);
  void patch_element(Mounted& element, const NodeData& before);
  void patch_attributes(NodeId id, const NodeData& before, const NodeData& after);
  void patch_properties(Mounted& element);
  void patch_children(Mounted& parent, std::span<const Node> nodes, Cursor& cursor);
  void move(const Mounted& mounted, Cursor& cursor);
  void remove(const Mounted& mounted);
  void unmount(Mounted& mounted);

  Runtime& runtime_;
  Mounted root_;
  NodeId last_id_ = root_node;
  std::unordered_map<NodeId, Mounted*> elements_;
  std::vector<Edit> edits_;
  std::vector<NodeId> to_focus_;
  std::vector<NodeId> changed_by_user_;
};

}  // namespace webui::detail
