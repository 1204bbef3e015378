#!/bin/sh
# bench/publish_due.sh [POSTS]: `publish-due` on the benchmarks' site of POSTS posts (50,000) with nothing
# due (every planned time lies years ahead), beside the same on a site of one post and beside reading the
# site's plan raw with cat, the least such a run must read. Medians of 20 runs: the wall clock, the
# processor time and the peak resident memory, as /usr/bin/time reports them, and the files the run
# opened, as strace counts them. BUILD_DIR picks the build folder (build/).
set -eu
posts=${1:-50000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target inkharbour make_site >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$work/small/content/en/queue"
"$build/bench/make_site" "$work/site" "$posts" >/dev/null
echo "site_name: Small" >"$work/small/inkharbour.yaml"
printf -- '---\ntitle: One\ndate: 2026-10-02\n---\nA short body.\n' >"$work/small/content/en/queue/one.md"

median() { sort -n | awk '{ row[NR] = $1 } END { print row[int((NR + 1) / 2)] }'; }
# Prints "<wall ms> ms, <processor ms> ms processor time, <MiB> MiB, <files> files opened": the wall clock
# as `date` sees it, the processor time to /usr/bin/time's 10 ms, and the files of the site and the home.
measure() {
  for run in $(seq 20); do
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$(((end - start) / 100000)) $(cat "$work/time")"
  done >"$work/runs"
  wall=$(awk '{ printf "%.1f\n", $1 / 10 }' "$work/runs" | median)
  processor=$(awk '{ printf "%.0f\n", ($2 + $3) * 1000 }' "$work/runs" | median)
  memory=$(awk '{ printf "%.1f\n", $4 / 1024 }' "$work/runs" | median)
  files=$(strace -f -e trace=open,openat -o "$work/opened" "$@" >/dev/null 2>&1; grep -c "\"$work/" "$work/opened")
  echo "$wall ms, $processor ms processor time, $memory MiB, $files files opened"
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cat of the plan ($(du -k "$work/site/.inkharbour/plan.json" | cut -f1) KB):  $(measure cat "$work/site/.inkharbour/plan.json")"
echo "publish-due, a site of one post: $(measure "$build/inkharbour" publish-due "$work/small")"
echo "publish-due, $posts posts:       $(measure "$build/inkharbour" publish-due "$work/site")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
