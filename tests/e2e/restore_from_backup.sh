# A damaged notes database and no save file: start-up offers a restore, the
# user picks the backup made at the last exit in the file dialog, keeps a copy
# of the damaged file, and the notes come back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# answer TITLE KEYS...: the program's box of that title gets the keys, and goes.
answer() {
  local title=$1 w
  shift
  wait_until 20 xdotool search --onlyvisible --name "^$title\$" || fail "no \"$title\" box"
  w=$(xdotool search --onlyvisible --name "^$title\$" | head -n1)
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  sleep 0.5
  xdotool key --delay 100 "$@"
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^$title\$' | grep -qx $w" ||
    fail "the \"$title\" box stayed"
}

# Exit from the tray; the program must end with status 0 and no sanitizer report.
exit_cleanly() {
  read -r tx ty < <(tray_icon_center)
  exit_from_tray || fail "Exit did not end the program"
  expect_clean_exit "$pid"
}

# Two runs: a note with text, then an exit whose backup holds that text.
start
wait_until 10 tray_icon_center || fail "no tray icon"
read -r tx ty < <(tray_icon_center)
new_note 1 || fail "no note after a double click"
sleep 0.5
xdotool type --delay 20 "restored note text"
exit_cleanly
start
wait_until 10 has_notes 1 || fail "the note did not come back"
exit_cleanly

backup=$(ls "$DATA"/backup_zarpine_9.3_*--*.dat 2>/dev/null | sort | tail -n1) || true
[ -n "$backup" ] || fail "no notes backup after an exit"
"$ZARPINE_CLI" decrypt "$backup" | grep -q "restored note text" || fail "the exit backup lacks the note"
ls "$DATA"/backup-addrbook_9.3_*--*.dat >/dev/null || fail "no address book backup"

# The database is damaged; no save file is left.
head -c 64 /dev/urandom >"$DATA/sticker.dat"
cp "$DATA/sticker.dat" "$E2E_WORK/damaged.dat"
rm -f "$DATA/~tmp.dat"

start
answer Error Return                # the load's own message about the file
screenshot restore_question
answer Error Tab space             # "Yes": restore from a backup
wait_until 20 xdotool search --onlyvisible --name '^Open$' || fail "no file dialog"
dialog=$(xdotool search --onlyvisible --name '^Open$' | head -n1)
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.5
xdotool type --delay 20 "$backup"
# A completion list may take the first Return.
for _ in 1 2 3; do
  xdotool key Return
  wait_until 3 bash -c "! xdotool search --onlyvisible --name '^Open\$' | grep -qx $dialog" && break
done
answer Warnning Tab space          # "Yes": keep a copy of the damaged file
answer Confirmation Return

wait_until 20 has_notes 1 || fail "the restored note is not on screen"
screenshot restored_notes
database_text | grep -q "restored note text" || fail "the restored database lacks the note"
kept=$(ls "$DATA"/corrupted_9.3_sticker.dat_1_*.dat) || fail "the damaged file was not kept"
cmp -s "$kept" "$E2E_WORK/damaged.dat" || fail "the kept copy differs from the damaged file"

exit_cleanly
echo "restore from backup: ok"
