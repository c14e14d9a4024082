# Global hot keys pressed on the X server: a new note, hide all and exit
# work, also with Num Lock on, while another program holds the combination
# of "Show All"; the program says so in one line and runs on.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

python3 "$(dirname "$0")/grab_key.py" s control mod1 >"$E2E_WORK/grab.out" 2>&1 &
grab_pid=$!
trap 'kill $grab_pid 2>/dev/null || true' EXIT
wait_until 10 grep -q grabbed "$E2E_WORK/grab.out" || fail "the other program could not hold Ctrl+Alt+S"

start_with_tray
grep -q 'Alt + Ctrl + S (hkShowAll) is taken' "$LOG" || fail "no line about the combination held elsewhere"
[ "$(grep -c 'hot key' "$LOG")" -eq 1 ] || fail "more than one line about hot keys"

no_notes() { [ "$(count_notes)" -eq 0 ]; }
# press_until KEYS CHECK...: a key press reaches a program that is ready
# only; a loaded machine may need another try.
press_until() {
  local keys=$1; shift
  for _ in 1 2 3; do
    xdotool key "$keys"
    wait_until 6 "$@" && return 0
  done
  return 1
}

press_until ctrl+alt+n has_notes 1 || fail "Ctrl+Alt+N made no note"
screenshot hot_key_new_note
# The held combination does nothing here, and the program runs on.
xdotool key ctrl+alt+s
sleep 1
kill -0 "$pid" || fail "the program ended"

xdotool key Num_Lock
press_until ctrl+alt+n has_notes 2 || fail "Ctrl+Alt+N made no note with Num Lock on"
xdotool key Caps_Lock
press_until ctrl+alt+h no_notes || fail "Ctrl+Alt+H did not hide the notes with Num Lock and Caps Lock on"
xdotool key Caps_Lock Num_Lock

xdotool key ctrl+alt+e
wait_until 20 bash -c "! kill -0 $pid" || fail "Ctrl+Alt+E did not end the program"
expect_clean_exit "$pid"

# A Wayland session without the desktop's shortcut portal: the program runs
# through XWayland, says once that there are no global hot keys, and the
# tray works as before.
: >"$LOG"
export WAYLAND_DISPLAY=wayland-e2e
unset QT_QPA_PLATFORM
start_with_tray
[ "$(grep -c 'not available on this desktop' "$LOG")" -eq 1 ] || fail "not said once that hot keys are missing"
[ "$(grep -c 'hot key' "$LOG")" -eq 1 ] || fail "more than one line about hot keys"
xdotool key ctrl+alt+n
sleep 2
no_notes || fail "a key combination made a note without hot keys"
new_note 1 || fail "no note after a double click"

# "Properties > Default settings" opens its dialog; Escape closes it unchanged.
defaults_shown() { xdotool search --onlyvisible --name '^Default settings$' >/dev/null; }
menu_until defaults_shown Down Right Down Return || fail "no Default settings dialog"
screenshot default_settings
xdotool key Escape
wait_until 5 bash -c '! xdotool search --onlyvisible --name "^Default settings\$"' || fail "Escape left the dialog open"
end_program
echo "hot keys: ok"
