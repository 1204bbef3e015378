#pragma once

// How the window notices that another program changed a site's posts.

#include <chrono>
#include <vector>

#include "platform/paths.h"

namespace inkharbour {

struct FileStamp {
  platform::Path path;
  std::chrono::system_clock::time_point modified;

  auto operator<=>(const FileStamp&) const = default;
};

/// Sorted stamps of everything in the site's post folders, of its bundles' index files and of its plan.
/// No post is read, and what cannot be reached is left out.
std::vector<FileStamp> site_file_stamps(const platform::Path& site);

}  // namespace inkharbour
