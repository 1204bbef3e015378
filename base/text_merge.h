#pragma once

// Putting together two texts that were changed apart from the same one, as a three-way merge does.

#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class MergeUnit {
  lines,       ///< For changes made apart: two that touch one line do not go together.
  characters,  ///< For keys typed into a text that changed meanwhile. Changes side by side collide.
};

/// The text with the changes from `base` to `ours` and from `base` to `theirs`, or none when they
/// collide: both change the same units differently, or both put something different at one place. A
/// change made on both sides alike is taken once. Texts too far apart to compare collide too.
std::optional<std::string> merge_texts(std::string_view base, std::string_view ours, std::string_view theirs,
                                       MergeUnit unit = MergeUnit::lines);

}  // namespace base
