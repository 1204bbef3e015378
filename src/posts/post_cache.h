#pragma once

// What the post cache (load_site_posts) did, for tests and benchmarks to see which way a load went.

#include <cstddef>

#include "platform/paths.h"

namespace inkharbour {

/// How much of a site's post files the last load of it in this process looked at.
struct PostCacheLook {
  size_t stamped = 0;  ///< Files whose stamps it took.
  size_t read = 0;  ///< Files it read.
};
PostCacheLook last_post_cache_look(const platform::Path& site);

}  // namespace inkharbour
