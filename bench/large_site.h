#pragma once

// The site every benchmark measures: by default 10,000 posts of 2 KB (20 MB) in five languages,
// half YAML and half TOML, half of them queued with a plan entry, and the others published within
// the last year, so that the library mirrors every one of them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace inkharbour::bench {

inline constexpr size_t kDefaultPosts = 10'000;
inline constexpr const char* kSiteLanguages[] = {"de", "en", "es", "fr", "it"};

struct LargeSite {
  platform::Path folder;
  std::vector<platform::Path> post_folders;  ///< Each language's queue and blog folders.
  std::vector<platform::Path> post_files;
  size_t bytes = 0;  ///< Of the post files.
};

/// Writes the site into `folder`, which should be empty or missing.
LargeSite make_large_site(const platform::Path& folder, size_t posts = kDefaultPosts);

/// A change to the site's first post file as the benchmarks time a load after it: its body changed
/// (`added` 0), or `added` new posts written beside it, each through a temporary file renamed into place.
/// With `elsewhere`, the same writes go to a copy of the file in that folder, outside the site.
class SiteChange {
 public:
  SiteChange(const LargeSite& site, size_t added, const std::optional<platform::Path>& elsewhere = std::nullopt);
  /// The change of round `round`: each round's body differs from the last.
  void make(size_t round) const;
  /// Puts the site back as it was.
  void undo() const;

 private:
  platform::Path edited_;
  std::string text_;
  size_t added_;
};

}  // namespace inkharbour::bench
