#pragma once

#include <span>
#include <vector>

#include "webui/node.h"

namespace webui::detail {

/// What becomes of one of the new children of a node.
struct Match {
  static constexpr size_t none = -1;
  size_t old_index = none;  ///< The old child that it continues.
  bool moves = false;
};

/// Whether `after` can be had by patching `before`.
bool continues(const Node& before, const Node& after);

/// Pairs children by key, and those without one by position. As few as possible move, because an
/// element that moves loses its focus and scroll position.
std::vector<Match> match_children(std::span<const Node> before, std::span<const Node> after);

}  // namespace webui::detail
