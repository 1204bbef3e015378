#pragma once

// A recording handed over for repurposing by another of the maker's applications.

#include <optional>
#include <string>

#include "platform/paths.h"

namespace inkharbour {

/// What the repurpose window is opened with. Both paths are absolute.
struct RepurposePrefill {
  platform::Path media;
  std::string title;
  std::optional<platform::Path> transcript;

  bool operator==(const RepurposePrefill&) const = default;
};

/// Takes the waiting hand-off, which is gone afterwards even when it was stale or named no recording. One
/// that is not UTF-8 is renamed to end in .unreadable.
std::optional<RepurposePrefill> read_repurpose_handoff();

}  // namespace inkharbour
