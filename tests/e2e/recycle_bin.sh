# A note deleted from its own menu goes to the recycle bin; "Recycle Bin" in
# the tray menu brings it back with its text, and the program ends cleanly.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
new_note 1 || fail "no note after a double click"
sleep 0.5
xdotool type --delay 20 "bring me back"
sleep 0.5
note=$(note_windows | head -n1)

# "Delete note", the tenth entry of the title menu; the confirmation
# answers "No" on Enter, so the focus moves to "Yes" first.
xdotool mousemove --window "$note" 60 10 click 3
sleep 1
xdotool key --delay 150 Down Down Down Down Down Down Down Down Down Down Return
wait_until 5 warning_box || fail "no confirmation of the deletion"
screenshot bin_delete_note
xdotool key --delay 150 shift+Tab space
no_notes() { [ "$(count_notes)" = 0 ]; }
wait_until 5 no_notes || fail "the note stayed"

# "Recycle Bin": seven entries up from the bottom (greyed ones are skipped).
bin_open() { xdotool search --onlyvisible --name '^Recycle Bin$'; }
menu_until bin_open Up Up Up Up Up Up Up Return || fail "no Recycle Bin dialog"
sleep 0.5
# The list has the focus: ctrl+a selects the note, Tab reaches "Restore".
xdotool key --delay 150 ctrl+a
sleep 0.3
screenshot bin_dialog
xdotool key --delay 150 Tab space
wait_until 5 warning_box || fail "no question before restoring"
xdotool key --delay 150 shift+Tab space
sleep 1
xdotool key Escape
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Recycle Bin\$'" || fail "the dialog stayed open"
wait_until 10 has_notes 1 || fail "the restored note did not open"
sleep 0.5
screenshot bin_restored

end_program
text=$(database_text)
grep -q "bring me back" <<<"$text" || fail "the restored note lost its text"
grep -q ' isDeleted=|<|<|<|<|<1>' <<<"$text" && fail "a note is still in the bin"
echo "recycle bin: ok"
