// make_site OUT_DIR [POSTS] [LIBRARY_DIR]: writes the benchmarks' site, for measuring whole processes on
// it, and with LIBRARY_DIR mirrors it into that media library, an item for each post.

#include <fmt/core.h>
#include <stdlib.h>

#include <charconv>
#include <cstring>

#include "bench/large_site.h"
#include "src/posts/library_mirror.h"
#include "src/posts/posts.h"

int main(int argc, char** argv) {
  size_t posts = inkharbour::bench::kDefaultPosts;
  if (argc >= 3) {
    const char* end = argv[2] + std::strlen(argv[2]);
    if (std::from_chars(argv[2], end, posts).ptr != end) argc = 0;
  }
  if (argc < 2 || argc > 4) {
    fmt::print(stderr, "usage: make_site OUT_DIR [POSTS] [LIBRARY_DIR]\n");
    return 2;
  }
  const auto site = inkharbour::bench::make_large_site(argv[1], posts);
  fmt::print("{} posts, {:.1f} MB, in {}\n", site.post_files.size(), site.bytes / 1e6, argv[1]);
  if (argc == 4) {
    setenv("TOVELUND_LIBRARY", argv[3], 1);
    inkharbour::sync_media_library(site.folder, inkharbour::load_site_posts(site.folder));
    fmt::print("mirrored into {}\n", argv[3]);
  }
}
