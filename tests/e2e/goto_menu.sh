# The tray menu's "Notes > Goto", tried while there are no notes, opens with
# the note once there is one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray

# The program's windows on screen: tray icon, notes, the menu and its submenus.
shown_windows() { xdotool search --onlyvisible --classname zarpine 2>/dev/null | wc -l; }
# Notes, then up from its first entry past "Show/Hide" to "Goto", opened.
open_goto() { tray_menu Down Down Right Up Up Right; sleep 0.5; }

open_goto
screenshot goto_without_notes
xdotool key Escape Escape Escape
sleep 0.5

new_note 1 || fail "no note after a double click"
base=$(shown_windows)
open_goto
screenshot goto_with_a_note
opened=$(shown_windows)
xdotool key Escape Escape Escape
# The menu, "Notes" and "Goto".
[ "$opened" -eq $((base + 3)) ] || fail "Goto did not open: $((opened - base)) menu windows"

end_program
echo "goto menu: ok"
