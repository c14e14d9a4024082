# The About box from the tray menu, and two of a note's dialogs whose
# captions the frame used to cut short, each kept as a screenshot.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
new_note 1 || fail "no note after a double click"
note=$(note_windows | head -n1)
xdotool windowmove "$note" 300 200
sleep 0.5

# "About", three entries up from the bottom ("Check the latest version" is greyed).
about_shown() { xdotool search --onlyvisible --name '^About$'; }
menu_until about_shown Up Up Up Return || fail "no About box"
sleep 0.5
screenshot about_box
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^About\$'" || fail "Ok did not close the About box"

# A dialog of the note, opened from its title menu and closed with Escape.
note_dialog() { # CAPTION KEY...
  local caption=$1; shift
  xdotool mousemove --window "$note" 60 10 click 3
  sleep 1
  xdotool key --delay 150 "$@"
  wait_until 10 xdotool search --onlyvisible --name "^$caption\$" || fail "no dialog \"$caption\""
  sleep 0.5
  screenshot "dialog_$(echo "$caption" | tr -c 'A-Za-z0-9\n' '_')"
  xdotool key Escape
  wait_until 5 bash -c "! xdotool search --onlyvisible --name \"^$caption\\\$\"" || fail "\"$caption\" stayed open"
}
note_dialog "Set note's size" Down Down Down Right Down Down Right Return
note_dialog "Paragraph Settings" Down Down Right Down Down Down Return

end_program
echo "about and dialogs: ok"
