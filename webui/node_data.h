#pragma once

#include <optional>

#include "webui/node.h"

namespace webui::detail {

/// What a Node describes.
struct NodeData {
  enum class Kind { fragment, text, element, component };

  Kind kind = Kind::fragment;
  std::optional<std::string> key;
  std::string text;  ///< A text's content, an element's tag.
  std::vector<Attr> attrs;
  std::vector<Node> children;
  std::shared_ptr<const ComponentCall> call;

  const Attr* find(Attr::Kind wanted, std::string_view name = {}) const;
};

}  // namespace webui::detail
