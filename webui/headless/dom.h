#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "webui/host.h"

namespace webui::headless {

/// An element or a text of the in-memory page.
struct DomNode : std::enable_shared_from_this<DomNode> {
  NodeId id = no_node;  ///< None for what raw HTML made.
  std::string tag;      ///< Empty for a text.
  std::string text;
  bool svg = false;
  std::map<std::string, std::string, std::less<>> attributes;
  std::map<std::string, std::string, std::less<>> properties;
  std::string reported_events;
  std::string cancelled_events;
  DomNode* parent = nullptr;
  std::vector<std::shared_ptr<DomNode>> children;

  ~DomNode();
  /// The property of that name, else the attribute. "checked" and "selected" are there only when on.
  std::optional<std::string> attribute(std::string_view name) const;
  bool has_class(std::string_view name) const;
  /// The texts within, without style sheets.
  std::string text_content() const;
  /// For people: attributes sorted, nothing escaped, style sheets left empty.
  std::string html() const;
  /// The elements within, in document order.
  std::vector<DomNode*> descendants() const;
};

/// Applies edits as the page bridge does, and throws on one that the page could not apply.
class Dom {
 public:
  Dom();
  void apply(const Edit& edit);
  DomNode& root() { return *nodes_.at(root_node); }
  bool holds(const DomNode& node) const;

  NodeId focused = no_node;

 private:
  DomNode& create(NodeId id);
  void insert(const Edit& edit);
  void forget(const DomNode& node);

  std::unordered_map<NodeId, std::shared_ptr<DomNode>> nodes_;
};

}  // namespace webui::headless
