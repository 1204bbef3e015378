#pragma once

// The post cache's stamps: how each post file and the files its teasers may be in looked before they were
// read.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "src/posts/cache_listing.h"

namespace inkharbour::cache {

/// Files by the index of their read and their index in it.
using FileIndices = std::vector<std::pair<size_t, size_t>>;

/// How a post file and, for a blog post, the files its teasers may be in looked before they were read.
struct Stamps {
  std::optional<FileVersion> post;
  std::optional<FileVersion> teaser;
  std::optional<FileVersion> stray_teaser;

  bool operator==(const Stamps&) const = default;
  /// A write in the same tick as the last one keeps the stamps, so such a file is read again.
  bool is_recent(Clock::time_point then) const {
    return std::ranges::any_of(std::array{&post, &teaser, &stray_teaser},
                               [&](const auto* stamp) { return *stamp && (*stamp)->is_recent(then); });
  }
};

/// The files of the reads that are not clean, but those of a carried read that the watch heard nothing of.
FileIndices files_to_stamp(const std::vector<FolderRead>& reads);

/// Of the reads that are not clean, by read and file (a clean read's are none, and so are those a
/// carried read takes as the last load took them). With `posts` false,
/// only the teasers' stamps: the posts' are taken as they are read.
std::vector<std::vector<Stamps>> stamps_of(const std::vector<FolderRead>& reads,
                                           const std::vector<OpenFolders>& open, bool posts = true);

}  // namespace inkharbour::cache
