# The first start asks for the security level and the administrator's
# password; the next start does not. At Normal a double click on the tray
# icon asks who makes the note, and the administrator's note is his.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

attribute() { # NAME VALUE: the markup of one attribute
  printf ' %s=|<|<|<|<|<%s>|>|>|>|>|' "$1" "$2"
}

# First start: the set-up, answered with "normal" and a password.
[ ! -e "$DATA/sticker.dat" ] || fail "the data folder is not new"
START_LEVEL=1 SETUP_SHOT=first_run_setup start
database_text > "$E2E_WORK/plain.txt"
grep -qF "$(attribute security 1)" "$E2E_WORK/plain.txt" || fail "the security level is not Normal"
grep -qF "$(attribute isFirstRun 0)" "$E2E_WORK/plain.txt" || fail "the set-up was not recorded"
grep -qF "$ADMIN_PASSWORD" "$E2E_WORK/plain.txt" && fail "the password is stored as typed"
grep -q '^Exec=.*zarpine' "$XDG_CONFIG_HOME/autostart/zarpine.desktop" || fail "no autostart entry"
end_program

# The next start asks nothing.
start
wait_until 10 tray_icon_center || fail "no tray icon"
read -r tx ty < <(tray_icon_center)
sleep 2
setup_window >/dev/null && fail "the set-up was shown again"

# A double click asks who makes the note; the administrator answers.
double_click_until identification_window || fail "no identification dialog after a double click"
w=$(identification_window)
xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
sleep 0.5
screenshot new_note_identification
# The password field has the focus; the login list ("guest" chosen) is before it.
xdotool key --delay 100 shift+Tab Home Tab
xdotool type --delay 30 "$ADMIN_PASSWORD"
xdotool key Return
wait_until 10 has_notes 1 || fail "no note after the administrator identified"
sleep 0.5
screenshot first_note_of_admin
database_text > "$E2E_WORK/plain.txt"
grep -q "<note$(attribute nid '[0-9]*')$(attribute uid 1)$(attribute gid 1)" "$E2E_WORK/plain.txt" \
  || fail "the note is not the administrator's"
end_program
echo "first run: ok"
