#!/bin/sh
# bench/whole_process.sh [RUNS] [CORES]: whole `inkharbour mcp` processes on the benchmarks' site, each
# beside its yardstick, reading the same post files raw with cat. Medians of RUNS runs (7 by default), the
# slowest run and the most processor time of a run, timed by /usr/bin/time -v: the wall clock, the
# processor time (user and system, all threads) and the peak memory. With CORES (as taskset takes them: 0,1) every process runs on those cores
# alone. BUILD_DIR picks the build folder (build/ by default); PROGRAM another inkharbour to measure, such
# as a copy of an older build, beside the same yardstick.
set -e
runs=${1:-7}
cores=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target inkharbour make_site >/dev/null
program=${PROGRAM:-$build/inkharbour}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_site" "$work/site" >/dev/null
# A home of its own: nothing of the user's is read or written.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export TOVELUND_LIBRARY="$work/library"
mkdir -p "$HOME"
cd "$work"

initialize='{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}'
list_posts='{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_posts","arguments":{"project":"'"$work/site"'"}}}'
printf '%s\n' "$initialize" >initialize.jsonl
printf '%s\n%s\n' "$initialize" "$list_posts" >list_posts.jsonl

pin=${cores:+taskset -c $cores}
# The median of the runs' wall seconds, peak resident kilobytes and processor seconds, each taken apart,
# then the slowest run's wall seconds and the most processor seconds of a run.
measure() {
  for _ in $(seq "$runs"); do
    $pin /usr/bin/time -v sh -c "$1" 2>&1 >/dev/null |
      awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = t[n] + (n > 1 ? 60 * t[n - 1] : 0) }
                  /User time|System time/ { cpu += $2 }
                  /Maximum resident set size/ { kb = $2 }
                  END { print s, kb, cpu }'
  done >"$work/runs"
  middle=$(((runs + 1) / 2))
  for column in 1 2 3; do sort -n -k$column "$work/runs" | sed -n "${middle}p" | cut -d' ' -f$column; done | tr '\n' ' '
  sort -n -k1 "$work/runs" | tail -1 | cut -d' ' -f1 | tr '\n' ' '
  sort -n -k3 "$work/runs" | tail -1 | cut -d' ' -f3
}

raw=$(measure "find '$work/site' -name '*.md' -type f -print0 | xargs -0 cat >/dev/null")
start=$(measure "'$program' mcp <initialize.jsonl")
call=$(measure "'$program' mcp <list_posts.jsonl")

raw_s=${raw%% *}
raw_cpu=$(echo "$raw" | cut -d' ' -f3)
echo "machine: $(nproc) processors,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); cores: ${cores:-all $(nproc)}"
printf '%-40s %8s %6s %9s %6s %8s %8s %6s %9s %6s\n' "median of $runs runs" seconds "x raw" processor "x raw" "peak MB" \
  slowest "x raw" "most proc" "x raw"
row() {
  echo "$2" | awk -v what="$1" -v raw="$raw_s" -v raw_cpu="$raw_cpu" \
    '{ cpu = raw_cpu > 0 ? raw_cpu : 0.01
       printf "%-40s %8.3f %6.2f %9.3f %6.2f %8.1f %8.3f %6.2f %9.3f %6.2f\n", what, $1, $1 / raw, $3, $3 / cpu,
              $2 / 1024, $4, $4 / raw, $5, $5 / cpu }'
}
row "reading the post files raw (find, cat)" "$raw"
row "mcp: initialize only (start-up)" "$start"
row "mcp: initialize and one list_posts" "$call"
