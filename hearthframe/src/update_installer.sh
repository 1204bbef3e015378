# Puts a downloaded update in place of the running program once that has ended, then starts the program
# again. The program starts this in a session of its own and ends; from then on nobody watches, so a
# failure is one line appended to $HEARTH_RECORD, which the next start reads.
#
# HEARTH_PID     the program's process, to wait for
# HEARTH_APP     the program's file, in a folder of its own that the update replaces
# HEARTH_SETUP   the downloaded tarball, holding one folder with the program's file in it
# HEARTH_SHA256  the tarball's digest, as the program checked it
# HEARTH_DIR     the download's folder, removed at the end
# HEARTH_RECORD  the record
# HEARTH_SCOPE   "user": the program was installed for this user

note() { printf '%s\n' "$1" >>"$HEARTH_RECORD"; }

install_update() {
  app_dir=$(dirname -- "$HEARTH_APP")
  program=$(basename -- "$HEARTH_APP")
  parent=$(dirname -- "$app_dir")

  # Checked again right before it is read, however long the program took to end.
  digest=$(sha256sum -- "$HEARTH_SETUP" 2>/dev/null) || digest=""
  if [ "${digest%% *}" != "$HEARTH_SHA256" ]; then
    note "the download doesn't match the published digest"
    return
  fi

  # Beside the old folder, so that the swap is two renames on one file system.
  if ! staging=$(mktemp -d "$parent/.$program-update.XXXXXX"); then
    note "couldn't unpack the update"
    return
  fi
  # The tarball holds one folder, with the program in it.
  if mkdir -- "$staging/new" && tar -xzf "$HEARTH_SETUP" -C "$staging/new" 2>/dev/null; then
    set -- "$staging/new"/*
  else
    set --
  fi
  if [ "$#" -ne 1 ] || [ ! -f "$1/$program" ] || [ ! -x "$1/$program" ]; then
    rm -rf -- "$staging"
    note "couldn't unpack the update"
    return
  fi
  unpacked=$1

  mv -- "$app_dir" "$staging/old"
  code=$?
  if [ "$code" -ne 0 ]; then
    rm -rf -- "$staging"
    note "the setup stopped with code $code"
    return
  fi
  mv -- "$unpacked" "$app_dir"
  code=$?
  if [ "$code" -ne 0 ]; then
    mv -- "$staging/old" "$app_dir"
    rm -rf -- "$staging"
    note "the setup stopped with code $code"
    return
  fi
  rm -rf -- "$staging"
}

# An ended program whose parent has not yet looked at its end is still listed, as a zombie.
running() {
  stat=""
  read -r stat <"/proc/$HEARTH_PID/stat" 2>/dev/null || return 1
  state=${stat##*) }
  [ "${state%% *}" != Z ]
}

# At most 60 s.
waited=0
while running && [ "$waited" -lt 600 ]; do
  sleep 0.1
  waited=$((waited + 1))
done

install_update
rm -rf -- "$HEARTH_DIR"

# The program starts as the desktop would start it: in the home folder, and without our variables.
app=$HEARTH_APP
for name in $(env | sed -n 's/^\(HEARTH_[A-Za-z0-9_]*\)=.*/\1/p'); do
  unset "$name"
done
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cd -- "${home:-/}" 2>/dev/null || cd /
"$app" </dev/null >/dev/null 2>&1 &
