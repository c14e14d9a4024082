# On a Wayland session with XWayland the program uses X11: its notes show on
# the X display. Without any X display it ends at once with one message.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

export WAYLAND_DISPLAY=wayland-e2e
unset QT_QPA_PLATFORM
start_with_tray
new_note 1 || fail "no note on the X display"
screenshot wayland_session
end_program

if out=$(env -u DISPLAY "$ZARPINE" 2>&1); then
  fail "the program ran without an X display"
fi
echo "$out" | grep -q 'XWayland' || fail "no message about XWayland: $out"
[ "$(echo "$out" | wc -l)" = 1 ] || fail "more than one message: $out"
sanitizer_clean <(echo "$out") || fail "sanitizer report"
echo "wayland session: ok"
