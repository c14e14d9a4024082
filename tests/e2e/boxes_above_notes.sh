# A box the tray raises while a High note covers the middle of the screen
# opens above the note and answers a mouse click on its button.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
new_note 1 || fail "no note after a double click"
end_program

# The note: High and over the whole middle of the screen. Normal security:
# a double click on the tray asks who makes the note, and a wrong password
# ends in "User identification failed.".
edit_database "$(value priority 2)" "$(value xPos 40)" "$(value yPos 40)" \
  "$(value width 940)" "$(value height 640)" "$(value security 1)"
start_with_tray
wait_until 10 has_notes 1 || fail "the note did not come back"
note=$(note_windows | head -n1)
states() { xprop -id "$1" _NET_WM_STATE; }
wait_until 5 bash -c "xprop -id $note _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "the High note is not above: $(states "$note")"

double_click_until identification_window || fail "no identification dialog"
dialog=$(identification_window)
di=$(stack_index "$dialog"); in=$(stack_index "$note")
[ "$di" -gt "$in" ] || fail "the identification dialog ($di) is stacked under the High note ($in)"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
sleep 0.5
xdotool type --delay 30 "not the password"
xdotool key Return
wait_until 10 xdotool search --onlyvisible --name '^Warning$' || fail "no box"
box=$(xdotool search --onlyvisible --name '^Warning$' | head -n1)
sleep 1
screenshot box_above_high_note

ib=$(stack_index "$box"); in=$(stack_index "$note")
[ "$ib" -ge 0 ] && [ "$in" -ge 0 ] || fail "box ($ib) or note ($in) missing from the stacking list"
[ "$ib" -gt "$in" ] || fail "the box ($ib) is stacked under the High note ($in)"

# "Ok" lies in the middle of the box's bottom row.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 15)) click 1
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Warning\$'" || fail "the box did not take the click"

end_program
echo "boxes above notes: ok"
