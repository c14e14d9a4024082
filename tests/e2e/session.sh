#!/usr/bin/env bash
# Runs one end-to-end script on a private desktop: Xvfb, a private D-Bus
# session, openbox and a tray host (trayer). The program's folders lie in a
# fresh temporary home; screenshots go to $E2E_ARTIFACTS. E2E_SCREEN sets the
# screen's size (1024x768 by default).
#   session.sh PROGRAM_DIR SCRIPT
set -euo pipefail

# A network of its own where the system allows it (root): the program listens
# on port 905, and the sessions of several build trees at once must not meet
# there or find the port taken.
if [ -z "${E2E_OWN_NETWORK:-}" ] && [ "$(id -u)" = 0 ] && unshare --net true 2>/dev/null; then
  export E2E_OWN_NETWORK=1
  exec unshare --net -- bash -c 'ip link set lo up && exec bash "$0" "$@"' "$0" "$@"
fi

export ZARPINE_BIN_DIR=$1
script=$2
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}
mkdir -p "$E2E_ARTIFACTS"

work=$(mktemp -d)
cleanup() {
  for pid in ${tray_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CONFIG_DIRS=$work/etc XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
export QT_QPA_PLATFORM=xcb

exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/displayfd" ] && break
  sleep 0.1
done
export DISPLAY=:$(head -n1 "$work/displayfd")

# Installation: the database path, as the installer writes it.
mkdir -p "$XDG_CONFIG_HOME/Kestrane"
printf '[Software\\Kestrane\\Zarpine]\nDat Path=%s\nListen Address=127.0.0.1\n' "$XDG_DATA_HOME/Kestrane/Zrp/sticker.dat" \
  > "$XDG_CONFIG_HOME/Kestrane/Zarpine.ini"

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
if [ "${E2E_NO_TRAY:-0}" != 1 ]; then
  trayer --edge bottom --align right --widthtype request --height 24 --transparent false \
    --tint 0x303030 >"$work/trayer.log" 2>&1 &
  tray_pid=$!
fi
sleep 1

export E2E_WORK=$work
dbus-run-session -- bash "$script"
