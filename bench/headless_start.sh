#!/bin/sh
# bench/headless_start.sh: a whole `inkharbour mcp` process that answers `initialize` and ends, and a
# `publish-due` with nothing to do, beside a process that does nothing (/bin/true): the medians of 20 runs
# of each, the wall clock as `date` sees it (so /usr/bin/time's own start counts too) and the peak resident
# memory as /usr/bin/time reports it. BUILD_DIR picks the build folder (build/).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target inkharbour >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$work/site" "$HOME"
echo "site_name: Empty" >"$work/site/inkharbour.yaml"
printf '%s\n' '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}}' >"$work/initialize"

median() { sort -n | awk '{ row[NR] = $1 } END { print row[int((NR + 1) / 2)] }'; }
# Prints "<milliseconds> <MiB>", the medians of 20 runs of the command, its input from $1.
measure() {
  input=$1
  shift
  for run in $(seq 20); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/time" "$@" <"$input" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$(((end - start) / 100000)) $(cat "$work/time")"
  done >"$work/runs"
  wall=$(awk '{ printf "%.1f\n", $1 / 10 }' "$work/runs" | median)
  memory=$(awk '{ printf "%.1f\n", $2 / 1024 }' "$work/runs" | median)
  echo "$wall ms, $memory MiB"
}

echo "nothing (/bin/true):           $(measure /dev/null /bin/true)"
echo "mcp, initialize only:          $(measure "$work/initialize" "$build/inkharbour" mcp)"
echo "publish-due, nothing due:      $(measure /dev/null "$build/inkharbour" publish-due "$work/site")"
