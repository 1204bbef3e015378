#pragma once

// What tells one version of a file from another without reading it: a write in place changes its
// size or times, a write through a temporary file its inode. Links are followed.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>

#include "platform/paths.h"

namespace platform {

struct FileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;  ///< The inode's change time, which no program can set back.

  auto operator<=>(const FileVersion&) const = default;

  /// Whether a write after `then` could still leave the stamp as it is: file systems keep times in
  /// ticks of up to two seconds, and a later write in the same tick keeps them.
  bool is_recent(std::chrono::system_clock::time_point then) const;
};

/// None when the file cannot be reached.
std::optional<FileVersion> file_version(const Path& path);

}  // namespace platform
