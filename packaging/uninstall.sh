#!/bin/sh
# Removes Inkharbour as install.sh put it in place: the folder that holds this script, and the menu entry
# and icon. Your settings, your sites and the media library stay where they are.
set -eu

here=$(cd -- "$(dirname -- "$0")" && pwd)
if [ ! -f "$here/inkharbour" ]; then
  echo "uninstall.sh: $here does not hold Inkharbour" >&2
  exit 1
fi

data=${XDG_DATA_HOME:-"$HOME/.local/share"}
entry="$data/applications/inkharbour.desktop"
# Another copy's entry is left alone.
if [ -f "$entry" ] && grep -qxF "Exec=\"$here/inkharbour\"" "$entry"; then
  rm -f -- "$entry" "$data/icons/hicolor/scalable/apps/inkharbour.svg"
  command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
fi
rm -rf -- "$here"
echo "Inkharbour is removed from $here."
