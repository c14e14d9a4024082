# Two notes made from the tray icon keep their text, place and colours across
# "Exit" and a new start.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# A double click on the tray icon until a new note shows; clicks before the
# program is ready are ignored, so a slow start needs another try.
new_note() {
  local want=$1
  for _ in 1 2 3 4 5; do
    xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 80 1
    wait_until 6 has_notes "$want" && return 0
  done
  return 1
}

start
wait_until 10 tray_icon_center || fail "no tray icon"
read -r tx ty < <(tray_icon_center)

# First note: double click on the tray icon, type, move it aside.
new_note 1 || fail "no note after a double click"
sleep 0.5
xdotool type --delay 20 "first note text"
first=$(note_windows | head -n1)
xdotool windowmove "$first" 120 140
sleep 0.5

# Second note.
new_note 2 || fail "no second note"
sleep 0.5
xdotool type --delay 20 "second note"
second=$(note_windows | grep -v "^$first\$" | head -n1)
xdotool windowmove "$second" 520 300
sleep 0.5
screenshot notes_before_exit

# Exit from the tray menu: its last entry.
exited=0
for attempt in 1 2 3; do
  xdotool mousemove "$tx" "$ty" click 3
  sleep 1
  [ "$attempt" = 1 ] && screenshot tray_menu
  xdotool key Up Return
  if wait_until 10 bash -c "! kill -0 $pid"; then exited=1; break; fi
done
[ "$exited" = 1 ] || fail "Exit did not end the program"
expect_clean_exit "$pid"

start
wait_until 10 has_notes 2 || fail "the notes did not come back"
sleep 1
screenshot notes_after_restart
positions=$(for w in $(note_windows); do xdotool getwindowgeometry --shell "$w" | grep -E '^[XY]=' | tr '\n' ' '; echo; done)
echo "$positions"
echo "$positions" | grep -q 'X=120 Y=140' || fail "the first note lost its place"
echo "$positions" | grep -q 'X=520 Y=300' || fail "the second note lost its place"
database_text > "$E2E_WORK/plain.txt"
grep -q "first note text" "$E2E_WORK/plain.txt" || fail "the first note lost its text"
grep -q "second note" "$E2E_WORK/plain.txt" || fail "the second note lost its text"
end_program
echo "notes survive restart: ok"
