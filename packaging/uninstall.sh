#!/bin/sh
# Removes Inkharbour as install.sh put it in place: the folder that holds this script, the menu entry and
# icon, and what the program keeps for itself: its usage statistics with the installation's id, and the
# record of its last update. Your settings, your sites, text that the editor could not save, the media
# library and the notices you closed (which the maker's other apps share) stay where they are.
set -eu

# Links followed, as the paths it is compared with are: a home folder may be reached through one.
here=$(cd -- "$(dirname -- "$0")" && pwd -P)
if [ ! -f "$here/inkharbour" ]; then
  echo "uninstall.sh: $here does not hold Inkharbour" >&2
  exit 1
fi

# Each folder that is empty, the innermost first.
remove_empty() {
  for folder in "$@"; do
    rmdir -- "$folder" 2>/dev/null || true
  done
}

data=${XDG_DATA_HOME:-"$HOME/.local/share"}
entry="$data/applications/inkharbour.desktop"
# The real folder of the program that the menu entry starts.
entry_folder() {
  program=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry" | head -n 1)
  [ -n "$program" ] && (cd -- "$(dirname -- "$program")" 2>/dev/null && pwd -P)
}
# Unless the entry is another copy's: that copy goes on with it, and with what the program keeps.
if [ ! -f "$entry" ] || [ "$(entry_folder || true)" = "$here" ]; then
  rm -f -- "$entry" "$data/icons/hicolor/scalable/apps/inkharbour.svg"
  command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
  remove_empty "$data/applications" "$data/icons/hicolor/scalable/apps" "$data/icons/hicolor/scalable" \
    "$data/icons/hicolor" "$data/icons"
  rm -rf -- "$data/tovelund/telemetry/vellum-quire"
  rm -f -- "$data/tovelund/updates/inkharbour.txt"
  remove_empty "$data/tovelund/telemetry" "$data/tovelund/updates" "$data/tovelund"
fi

# install.sh made the default folder's parent; one that you named is yours.
opt=$(cd -- "$HOME/.local/opt" 2>/dev/null && pwd -P) || opt=
rm -rf -- "$here"
if [ -n "$opt" ] && [ "$here" = "$opt/inkharbour" ]; then
  remove_empty "$HOME/.local/opt"
fi
echo "Inkharbour is removed from $here."
