# Three notes in their window states: one reduced to its title by a double
# click, a High note above a Low one (read back from the window manager's
# stacking order) and the High one translucent through its dialog.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

data=$DATA
geometry() { xdotool getwindowgeometry --shell "$1"; }
# A point on the title bar of a window, OFFSET pixels from its left (default 80).
title_point() {
  eval "$(geometry "$1")"
  echo "$((X + ${2:-80})) $((Y + 10))"
}
# Opens the title menu of a note and walks it with the keyboard.
title_menu() {
  local w=$1 offset=$2; shift 2
  read -r mx my < <(title_point "$w" "$offset")
  xdotool mousemove "$mx" "$my" click 3
  sleep 1
  xdotool key --delay 150 "$@"
  sleep 0.8
}

# Translucency needs a compositing manager on the private display.
comp_pid=
if command -v xcompmgr >/dev/null; then
  xcompmgr >/dev/null 2>&1 &
  comp_pid=$!
fi
stop_all() {
  [ -n "${pid:-}" ] && kill -TERM "$pid" 2>/dev/null || true
  [ -n "$comp_pid" ] && kill "$comp_pid" 2>/dev/null || true
}
trap stop_all EXIT

"$ZARPINE" >>"$LOG" 2>&1 &
pid=$!
wait_until 20 test -f "$data/version.dat" || fail "the program did not start"
answer_first_run || fail "the first start's set-up could not be answered"
wait_until 10 tray_icon_center || fail "no tray icon"
read -r tx ty < <(tray_icon_center)

new_note() { # TEXT X Y -> prints the new window
  local before w
  before=$(note_windows | sort)
  local want=$(( $(echo "$before" | grep -c . || true) + 1 ))
  # Clicks before the program is ready are ignored: try again.
  for _ in 1 2 3 4 5; do
    xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 80 1
    wait_until 6 has_notes "$want" && break
  done
  has_notes "$want" || fail "no new note"
  sleep 0.5
  w=$(comm -13 <(echo "$before") <(note_windows | sort) | head -n1)
  xdotool type --delay 15 "$1"
  xdotool windowmove "$w" "$2" "$3"
  sleep 0.4
  echo "$w"
}
a=$(new_note "reduced to its title" 60 60)
b=$(new_note "High and translucent: the Low note shows through" 300 200)
c=$(new_note "Low note underneath the High one" 400 270)
echo "notes: a=$a b=$b c=$c"

# Title only: a double click on the title bar.
read -r ax ay < <(title_point "$a")
xdotool mousemove "$ax" "$ay" click --repeat 2 --delay 80 1
height_is() { eval "$(geometry "$1")"; [ "$HEIGHT" -eq "$2" ]; }
wait_until 5 height_is "$a" 31 || fail "title-only note is $(geometry "$a" | grep HEIGHT) high, not 31"

# Priorities from the title menu: Settings > Priority > High / Low.
# The notes overlap: each title is clicked where the other note is not.
title_menu "$b" 60 Down Down Down Right Right Return
title_menu "$c" 170 Down Down Down Right Right Down Down Return
# Transparency on the High note: Settings > Transparency, check the box, OK.
title_menu "$b" 60 Down Down Down Right Down Return
wait_until 10 xdotool search --onlyvisible --name '^Transparency$' || fail "no transparency dialog"
sleep 0.5
xdotool key space
sleep 0.3
xdotool key Return
sleep 0.5

# Leave both: the title-only note takes the focus; the mouse goes elsewhere.
xdotool mousemove "$ax" "$ay" click 1
xdotool mousemove 900 120
sleep 2.5

states() { xprop -id "$1" _NET_WM_STATE; }
has_state() { states "$1" | grep -q "$2"; }
wait_until 5 has_state "$b" _NET_WM_STATE_ABOVE || fail "the High note is not above: $(states "$b")"
wait_until 5 has_state "$c" _NET_WM_STATE_BELOW || fail "the Low note is not below: $(states "$c")"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
echo "stacking (bottom to top): $stacking"
index_of() { local i=0 w; for w in $stacking; do [ $((w)) -eq "$1" ] && { echo "$i"; return; }; i=$((i + 1)); done; echo -1; }
ib=$(index_of "$b"); ic=$(index_of "$c")
[ "$ib" -ge 0 ] && [ "$ic" -ge 0 ] || fail "notes missing from the stacking list"
[ "$ib" -gt "$ic" ] || fail "the High note ($ib) is not stacked above the Low note ($ic)"
xprop -id "$b" _NET_WM_WINDOW_OPACITY | grep -q "=" || fail "the translucent note has no opacity"
screenshot note_window_states

end_program
cli=$ZARPINE_BIN_DIR/zarpine-cli
[ -x "$cli" ] || cli=$ZARPINE_BIN_DIR/cli/zarpine-cli
if [ -x "$cli" ]; then
  "$cli" decrypt "$data/sticker.dat" > "$E2E_WORK/plain.txt"
  grep -qE 'isBody.{0,3}\|<\|<\|<\|<\|<0>' "$E2E_WORK/plain.txt" || fail "title-only state not stored"
  grep -qE 'isTrans.{0,3}\|<\|<\|<\|<\|<1>' "$E2E_WORK/plain.txt" || fail "transparency not stored"
fi
echo "note window states: ok"
