#!/bin/sh
# bench/idle_window.sh [SECONDS]: the processor time that the window, open on a site of one post and left
# alone, spends each second (its web view's processes counted too), with a media library of 10,000 and
# of 30,000 items beside the same window with an empty library, the yardstick. Each window is measured
# over SECONDS (30) seconds, from 10 seconds after its start. BUILD_DIR picks the build folder (build/);
# DISPLAY_NUMBER the X display (:57).
set -eu
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
number=${DISPLAY_NUMBER:-57}
cmake --build "$build" --target inkharbour inkharbour-window make_site >/dev/null

work=$(mktemp -d)
Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$number" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" GTK_THEME=Adwaita NO_AT_BRIDGE=1
sleep 1
openbox >/dev/null 2>&1 &

mkdir -p "$work/small/content/en/queue" "$work/empty" "$XDG_CONFIG_HOME/tovelund/vellum-quire/config"
printf -- '---\ntitle: "Notes from the harbour, part 1"\ndate: 2026-10-02\n---\nA short body.\n' \
  >"$work/small/content/en/queue/one.md"
echo "site_name: Small" >"$work/small/inkharbour.yaml"
printf '{"project_path": "%s"}\n' "$work/small" >"$XDG_CONFIG_HOME/tovelund/vellum-quire/config/config.json"
"$build/bench/make_site" "$work/site-10000" 10000 "$work/library-10000" >/dev/null
"$build/bench/make_site" "$work/site-30000" 30000 "$work/library-30000" >/dev/null

. "$root/bench/ticks.sh"
# Prints the window's processor milliseconds a second with the library $1, and its item count.
idle() {
  TOVELUND_LIBRARY=$1 "$build/inkharbour" &
  program=$!
  sleep 10
  before=$(ticks "$program")
  sleep "$seconds"
  after=$(ticks "$program")
  kill "$program"; wait "$program" 2>/dev/null || true
  items=$(find "$1" -name '*.json' 2>/dev/null | wc -l)
  echo "$after $before $(getconf CLK_TCK) $items" |
    awk -v s="$seconds" '{ printf "%.2f ms a second (%d items)", ($1 - $2) * 1000 / $3 / s, $4 }'
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "the idle window, an empty library:   $(idle "$work/empty")"
echo "the idle window, 10,000 items:       $(idle "$work/library-10000")"
echo "the idle window, 30,000 items:       $(idle "$work/library-30000")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
