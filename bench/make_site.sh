#!/bin/sh
# bench/make_site.sh OUT_DIR [POSTS] [LIBRARY_DIR]: writes the benchmarks' site (10,000 posts by default) into
# OUT_DIR, and with LIBRARY_DIR an item for each post into that media library, building the generator
# first. BUILD_DIR picks the build folder (build/ by default).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target make_site >/dev/null
exec "$build/bench/make_site" "$@"
