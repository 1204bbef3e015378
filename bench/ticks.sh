# Sourced by the window benchmarks. ticks PID: the processor time of a process and its children (the
# web view's processes), in clock ticks.
ticks() {
  total=0
  for pid in "$1" $(pgrep -P "$1"); do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
  done
  echo "$total"
}
