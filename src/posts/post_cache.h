#pragma once

// Loading a site's posts, keeping what this process read while the files show no change.

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/paths.h"

namespace inkharbour {

struct SitePosts;

/// The site's posts as its files and plan are now. A file that cannot be read at all is left out. A
/// post is read again only when its file's or its teasers' stamps changed since this process last read it.
SitePosts load_site_posts(const platform::Path& site);
/// The same, shared: while nothing changed, every call gives the same snapshot.
std::shared_ptr<const SitePosts> load_shared_site_posts(const platform::Path& site);

/// While one lives, a site that this process loaded again and again (and so watches) is loaded anew on a
/// thread of its own as soon as its watch hears of a change, so that the next load finds the changed
/// posts read: a server's next call then waits only for what changed in the last moments before it.
/// `then` is given each site's posts so loaded, on that thread, to make ahead what a call would make of
/// them. Its end waits for a load under way. One at a time: while one lives, another adds nothing.
class SitePostsKeptCurrent {
 public:
  using Then = std::function<void(const std::shared_ptr<const SitePosts>&)>;
  explicit SitePostsKeptCurrent(Then then = {});
  SitePostsKeptCurrent(const SitePostsKeptCurrent&) = delete;
  SitePostsKeptCurrent& operator=(const SitePostsKeptCurrent&) = delete;
  ~SitePostsKeptCurrent();
};

/// How much of a site's post files the last load of it in this process looked at: for tests and
/// benchmarks, to see which way a load went.
struct PostCacheLook {
  size_t stamped = 0;  ///< Files whose stamps it took.
  size_t read = 0;  ///< Files it read.
};
PostCacheLook last_post_cache_look(const platform::Path& site);

}  // namespace inkharbour
