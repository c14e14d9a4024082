# "Minimize All" on a desktop wider than 1024 pixels lines the notes up as
# title bars 200 pixels wide, side by side without covering each other.
# The notes stay raised above other programs' windows only until the user
# activates one: then the Low notes go back below, after "Minimize All" and
# after "Show All Notes" alike.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
for n in 1 2 3; do new_note "$n" || fail "no note $n"; done
end_program
edit_database "$(value priority 0)"

start_with_tray
wait_until 10 has_notes 3 || fail "the notes did not come back"
# Another program's window, in the middle of the screen.
xmessage -center "another program" &
other=$!
other_window() { xdotool search --onlyvisible --name '^xmessage$' | head -n1; }
wait_until 10 other_window || fail "no xmessage window"
win=$(other_window)

title_bars() { local w; for w in $(note_windows); do eval "$(xdotool getwindowgeometry --shell "$w")"; [ "$HEIGHT" -eq 31 ] || return 1; done; }

# Notes > Arrange All Notes > Minimize All.
menu_until title_bars Down Down Right Down Down Right Down Return || fail "Minimize All left full notes"
sleep 1
screenshot minimize_all

mapfile -t notes < <(note_windows)
[ "${#notes[@]}" -eq 3 ] || fail "${#notes[@]} note windows after Minimize All"
rows=$(for w in "${notes[@]}"; do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  echo "$X $Y $WIDTH $HEIGHT"
done | sort -n)
echo "title bars (x y width height):"; echo "$rows"
previous_right=-1
while read -r x y width height; do
  [ "$width" -eq 200 ] || fail "a title bar is $width wide, not 200"
  [ "$height" -eq 31 ] || fail "a title bar is $height high, not 31"
  [ "$y" -eq "$(echo "$rows" | head -n1 | cut -d' ' -f2)" ] || fail "the title bars are not in one row"
  [ "$x" -gt "$previous_right" ] || fail "a title bar at x $x covers the one before (ending at $previous_right)"
  previous_right=$((x + width - 1))
done <<< "$rows"

states() { xprop -id "$1" _NET_WM_STATE; }
all_states() { local w; for w in "${notes[@]}"; do states "$w" | grep -q "$1" || return 1; done; }
all_states _NET_WM_STATE_ABOVE || fail "the arranged notes are not raised"

# The user turns to the other program: the Low notes go below it.
lowered() { all_states _NET_WM_STATE_BELOW && ! all_states _NET_WM_STATE_ABOVE; }
xdotool mousemove --window "$win" 20 10 click 1
wait_until 5 lowered || fail "the notes stayed raised after Minimize All: $(states "${notes[0]}")"

# "Show All Notes" raises them again, until the other program is used again.
raised() { all_states _NET_WM_STATE_ABOVE; }
menu_until raised Down Down Right Return || fail "Show All Notes did not raise the notes"
screenshot show_all_notes
xdotool mousemove --window "$win" 20 10 click 1
wait_until 5 lowered || fail "the notes stayed raised after Show All Notes: $(states "${notes[0]}")"
[ "$(stack_index "$win")" -gt "$(stack_index "${notes[0]}")" ] || fail "the other program is not above the notes"

kill "$other" 2>/dev/null || true
end_program
echo "arrange all notes: ok"
