#!/usr/bin/env bash
# The real program with its data folder on a small tmpfs that fills up, then
# turns read-only: the save fails with a message box, the program goes on, the
# database file stays as it was, and once the folder takes writes again and
# the box is answered, the next autosave writes the changes kept in memory; a
# clean exit follows. The program runs on Xvfb so that the boxes can be seen
# and answered. Mounting needs root: without it, or without Xvfb and xdotool,
# the test is skipped (status 77).
#   Programs: see lib.sh; run alone as  space.sh BUILD_FOLDER
set -uo pipefail
source "$(dirname "$0")/lib.sh"

skip() {
  echo "space: skipped, $*"
  exit 77
}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb and xdotool are needed"
mkdir -p "$DATA"
mount -t tmpfs -o size=4m,mode=0700 tmpfs "$DATA" 2>"$work/mount.err" ||
  skip "a tmpfs cannot be mounted here ($(cat "$work/mount.err")); this test needs root"
unmount() { umount -l "$DATA" 2>/dev/null; }
cleanup_hooks+=(unmount)

exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
stop_xvfb() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
cleanup_hooks+=(stop_xvfb)
for _ in $(seq 100); do
  [ -s "$work/displayfd" ] && break
  sleep 0.1
done
export DISPLAY=:$(head -n1 "$work/displayfd") QT_QPA_PLATFORM=xcb

failed=0
fail() {
  failed=$((failed + 1))
  echo "FAIL: $*" >&2
  cp "$LOG" "$artifacts/space.log" 2>/dev/null
}

"$ZARPINE_CRASH_TOOL" fixture "$DATA" 200 "$port" || { echo "space: no fixture" >&2; exit 2; }
install_ini 4
launch
wait_ready || { fail "the program did not start"; exit 1; }

# Waits up to 10 s for the next completed save.
next_save() {
  local state limit=$(($(now_ms) + 10000))
  state=$(file_state)
  while [ "$(file_state)" = "$state" ] && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.05; done
  [ "$(file_state)" != "$state" ]
}
in_file() { snapshot "$DB" 2>/dev/null | grep -qx "$1 text"; }

# One trouble: right after a save, a note arrives and the folder breaks
# before the next save; the saves fail until the folder is mended.
trouble() { # NAME BREAK MEND
  local title="during-$1" limit
  next_save || fail "$1: no save before the trouble"
  "$ZARPINE_SEND" "$work/sender" "$port" "$title" 2>>"$work/send.err" | grep -qx "taken $title" ||
    fail "$1: the note was not taken"
  $2
  in_file "$title" && fail "$1: the note was saved before the trouble began (timing)"
  cp "$DB" "$work/before.dat"
  sleep 6 # at least one autosave fails
  alive || { fail "$1: the program ended"; return; }
  error_boxes | grep -q . || fail "$1: no message box tells that the save failed"
  import -window root "$artifacts/space-$1.png" 2>/dev/null
  cmp -s "$DB" "$work/before.dat" || fail "$1: the database file changed"
  "$ZARPINE_CLI" check "$DB" >/dev/null || fail "$1: the database file fails the check"
  $3
  # Every box answered (the address book's save may show its own), the next autosave writes.
  limit=$(($(now_ms) + 20000))
  until in_file "$title" || [ "$(now_ms)" -gt "$limit" ]; do
    answer_boxes
    sleep 0.3
  done
  in_file "$title" || fail "$1: the note kept in memory did not reach the file after the folder was mended"
  echo "space: $1: a message box, the file as it was while saves failed, the note saved once the folder was mended"
}

error_boxes() { xdotool search --name '^Error$' 2>/dev/null; }
answer_boxes() {
  local w
  for w in $(error_boxes); do
    xdotool windowfocus --sync "$w" key --window "$w" Return 2>/dev/null
  done
}

fill() { dd if=/dev/zero of="$DATA/filler" bs=64k 2>/dev/null; }
empty() { rm -f "$DATA/filler"; }
read_only() { mount -o remount,ro "$DATA"; }
writable() { mount -o remount,rw "$DATA"; }

trouble full fill empty
trouble read-only read_only writable

clean_exit
report=$(sanitizer_report) && fail "sanitizer: $report"
for title in during-full during-read-only; do
  in_file "$title" || fail "the note $title is missing after the exit"
done
[ "$failed" = 0 ] && echo "space: ok"
[ "$failed" = 0 ]
