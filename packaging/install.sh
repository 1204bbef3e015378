#!/bin/sh
# Installs Inkharbour for you alone: the program into ~/.local/opt/inkharbour, or into the folder you
# name, and its menu entry and icon where your desktop looks for them. Run it again to reinstall.
#
#   sh install.sh [FOLDER]
set -eu

here=$(cd -- "$(dirname -- "$0")" && pwd)
target=${1:-"${HOME:?install.sh: there is no home folder}/.local/opt/inkharbour"}
case "$target" in
  /*) ;;
  *) target="$(pwd)/$target" ;;
esac
# The menu entry names the program in quotes, inside which these would need escapes of their own; and
# menus built on GLib find no program whose path holds the %% that stands for a %.
case "$target" in
  *[\"\`\$\\%]* | *[[:cntrl:]]*)
    echo "install.sh: choose a folder whose name holds none of \" \` \$ \\ % or a control character such as a line break" >&2
    exit 2
    ;;
esac
# Nor can it name one that is not UTF-8 text.
if command -v iconv >/dev/null && ! printf '%s' "$target" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
  echo "install.sh: choose a folder whose name is UTF-8 text" >&2
  exit 2
fi
if [ -d "$target" ] && [ ! -f "$target/inkharbour" ] && [ -n "$(ls -A -- "$target")" ]; then
  echo "install.sh: $target holds other things; choose a new or empty folder" >&2
  exit 1
fi

mkdir -p -- "$target"
# As uninstall.sh will see it, without . or .. in it.
target=$(cd -- "$target" && pwd)
# Each file through a temporary name, so that a copy that is running is replaced whole.
for file in "$here"/* ; do
  name=$(basename -- "$file")
  cp -p -- "$file" "$target/.$name.new"
  mv -f -- "$target/.$name.new" "$target/$name"
done

data=${XDG_DATA_HOME:-"$HOME/.local/share"}
mkdir -p -- "$data/applications" "$data/icons/hicolor/scalable/apps"
cp -- "$here/inkharbour.svg" "$data/icons/hicolor/scalable/apps/inkharbour.svg"
# In sed's replacement & and the | around it stand for themselves only when escaped.
replacement=$(printf '%s\n' "$target/inkharbour" | sed 's/[&|]/\\&/g')
sed "s|@PROGRAM@|$replacement|" "$here/inkharbour.desktop" >"$data/applications/.inkharbour.desktop.new"
mv -f -- "$data/applications/.inkharbour.desktop.new" "$data/applications/inkharbour.desktop"
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true

echo "Inkharbour is installed in $target."
echo "Start it from your desktop's menu, or as $target/inkharbour; $target/uninstall.sh removes it."
