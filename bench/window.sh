#!/bin/sh
# bench/window.sh: the window's rows, measured on the real window under an X server of its own with
# openbox (Xvfb, openbox and xdotool are among the test packages):
#   1. seconds from the start until the post list of a 10,000-post site is drawn, beside the same for a
#      site of one post (the window's own start), medians of five starts;
#   2. processor time of one keystroke in the editor of a post of 300, 6,000 and 10,000 words, for the
#      program and for its web view, beside a bare web view's textarea that holds the same text, its own
#      process and its web view's counted alike.
# BUILD_DIR picks the build folder (build/ by default); DISPLAY_NUMBER the X display (:57).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
number=${DISPLAY_NUMBER:-57}
cmake --build "$build" --target inkharbour window_probe webkit_textarea make_site >/dev/null

work=$(mktemp -d)
Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$number" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" TOVELUND_LIBRARY="$work/home/library" GTK_THEME=Adwaita NO_AT_BRIDGE=1
sleep 1
openbox >/dev/null 2>&1 &

median() { sort -n | awk '{ row[NR] = $1 } END { print row[int((NR + 1) / 2)] }'; }
open_site() {
  mkdir -p "$XDG_CONFIG_HOME/tovelund/vellum-quire/config"
  printf '{"project_path": "%s"}\n' "$1" >"$XDG_CONFIG_HOME/tovelund/vellum-quire/config/config.json"
}
# The list's first titles lie here in the window, below the search box (and the tag filter, when there are tags).
drawn_after() {
  open_site "$1"
  for run in 1 2 3 4 5; do
    "$build/bench/window_probe" Inkharbour 10 140 200 100 "$build/inkharbour"
    sleep 1
  done | median
}

"$build/bench/make_site" "$work/large" >/dev/null
mkdir -p "$work/small/content/en/queue"
printf -- '---\ntitle: "Notes from the harbour, part 1"\ndate: 2026-10-02\n---\nA short body.\n' \
  >"$work/small/content/en/queue/one.md"
echo "site_name: Small" >"$work/small/inkharbour.yaml"
small=$(drawn_after "$work/small")
large=$(drawn_after "$work/large")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "post list drawn after start: 10,000 posts ${large} s, one post ${small} s"

. "$root/bench/ticks.sh"
own_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
keys=200
# Types $keys keys into the focused field at 50 a second; prints the program's and its children's time per key.
time_keys() {
  sleep 2
  before_all=$(ticks "$1") before_own=$(own_ticks "$1")
  xdotool type --delay 20 "$(printf '%*s' "$keys" '' | tr ' ' 'x')"
  sleep 2  # what the typing left to do, the preview of a long post among it
  all=$(($(ticks "$1") - before_all)) own=$(($(own_ticks "$1") - before_own))
  echo "$own $all $(getconf CLK_TCK) $keys" | awk '{ printf "%.1f %.1f\n", $1 * 1000 / $3 / $4, ($2 - $1) * 1000 / $3 / $4 }'
}
long_post() {
  written=0 part=0
  printf -- '---\ntitle: The long one\ndate: 2026-10-01\n---\n'
  while [ "$written" -lt "$1" ]; do
    printf '## Part %d\n\n' "$part"
    for paragraph in 1 2 3 4; do
      printf '%s\n\n' "The harbour café keeps its letters in order and answers each of them by noon, *unless* the tide is late, in which case [the notes](https://example.com/notes) wait for the evening boat."
    done
    printf -- '- one item of a list\n- another, with `code`\n\n'
    written=$((written + 134)) part=$((part + 1))
  done
}
for words in 300 6000 10000; do
  site="$work/words-$words"
  mkdir -p "$site/content/en/queue"
  echo "site_name: Long" >"$site/inkharbour.yaml"
  long_post "$words" >"$site/content/en/queue/long.md"
  open_site "$site"
  "$build/inkharbour" &
  program=$!
  window=$(xdotool search --sync --onlyvisible --name Inkharbour | head -1)
  xdotool windowactivate --sync "$window"
  sleep 2
  xdotool mousemove --window "$window" 58 177 click 1   # the post, into the editor
  sleep 2
  xdotool mousemove --window "$window" 400 680 click 1 key ctrl+End   # the end of its body
  set -- $(time_keys "$program")
  kill "$program"; wait "$program" 2>/dev/null || true

  "$build/bench/webkit_textarea" "$site/content/en/queue/long.md" &
  bare=$!
  window=$(xdotool search --sync --onlyvisible --name webkit_textarea | head -1)
  xdotool windowactivate --sync "$window"
  sleep 1
  xdotool mousemove --window "$window" 150 150 click 1 key ctrl+End
  bare_times=$(time_keys "$bare")
  kill "$bare"; wait "$bare" 2>/dev/null || true
  echo "$1 $2 $bare_times" | awk -v words="$words" '{ printf "a keystroke, %s words: the program %.1f ms + its web view %.1f ms = %.1f ms; a bare web view'"'"'s textarea %.1f ms + %.1f ms = %.1f ms; %.2fx\n", words, $1, $2, $1 + $2, $3, $4, $3 + $4, ($1 + $2) / ($3 + $4) }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
