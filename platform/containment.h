#pragma once

// Whether a path, its links resolved, lies inside given folders: so that a link cannot lead a read or a
// write out of a site.

#include <vector>

#include "platform/paths.h"

namespace platform {

/// The absolute path with every link resolved. What does not exist (yet) is kept as written, without
/// "." and "..": a file about to be written resolves to where it would land.
Path real_path(const Path& path);

/// Folders whose contents count as inside, such as a site's. A path lies within one when it does with
/// its links resolved, so that a link cannot lead a read or a write elsewhere.
class Enclosure {
 public:
  Enclosure() = default;  ///< Holds nothing.
  explicit Enclosure(const std::vector<Path>& folders);

  /// Whether `path`, its links resolved, is one of the folders or lies below one.
  bool holds(const Path& path) const;
  /// The same for an entry of a folder that holds() accepts: only a link needs resolving.
  bool holds_entry(const Path& entry) const;
  /// The same for a path whose links are resolved already.
  bool holds_real(const Path& real) const;

  bool operator==(const Enclosure&) const = default;

 private:
  std::vector<Path> roots_;  ///< Real paths.
};

}  // namespace platform
