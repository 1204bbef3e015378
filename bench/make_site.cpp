// make_site OUT_DIR [POSTS]: writes the benchmarks' site, for measuring whole processes on it.

#include <fmt/core.h>

#include <charconv>
#include <cstring>

#include "bench/large_site.h"

int main(int argc, char** argv) {
  size_t posts = inkharbour::bench::kDefaultPosts;
  if (argc == 3) {
    const char* end = argv[2] + std::strlen(argv[2]);
    if (std::from_chars(argv[2], end, posts).ptr != end) argc = 0;
  }
  if (argc != 2 && argc != 3) {
    fmt::print(stderr, "usage: make_site OUT_DIR [POSTS]\n");
    return 2;
  }
  const auto site = inkharbour::bench::make_large_site(argv[1], posts);
  fmt::print("{} posts, {:.1f} MB, in {}\n", site.post_files.size(), site.bytes / 1e6, argv[1]);
}
