# Helpers shared by the end-to-end scripts.
ZARPINE=$ZARPINE_BIN_DIR/zarpine

fail() {
  echo "FAIL: $*" >&2
  [ -f "$E2E_WORK/zarpine.log" ] && tail -20 "$E2E_WORK/zarpine.log" >&2
  import -window root "$E2E_ARTIFACTS/failure-$(basename "$0" .sh).png" 2>/dev/null || true
  exit 1
}

# wait_until SECONDS COMMAND...: polls until the command succeeds.
wait_until() {
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

screenshot() {
  import -window root "$E2E_ARTIFACTS/$1.png"
  echo "screenshot: $E2E_ARTIFACTS/$1.png"
}

DATA=$XDG_DATA_HOME/Kestrane/Zrp
LOG=$E2E_WORK/zarpine.log

# A sanitizer report anywhere in a log fails the test, whatever the program saved.
sanitizer_clean() {
  ! grep -qE 'ERROR: (Address|Leak|Thread)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$@"
}

# expect_clean_exit PID [LOG]: waits for the program; it must end with status 0
# and without a sanitizer report.
expect_clean_exit() {
  local status=0
  wait "$1" || status=$?
  sanitizer_clean "${2:-$LOG}" || fail "sanitizer report (pid $1)"
  [ "$status" = 0 ] || fail "the program ended with status $status"
}

# Ends the running program as the session's end does.
end_program() {
  kill -TERM "$pid"
  expect_clean_exit "$pid"
  pid=
}

# Note windows: the program's visible windows larger than a tray icon.
note_windows() {
  local w g
  for w in $(xdotool search --onlyvisible --classname zarpine 2>/dev/null); do
    # A window may go between the search and the question.
    g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$g"
    if [ "$WIDTH" -gt 40 ] && [ "$HEIGHT" -gt 20 ]; then echo "$w"; fi
  done
  return 0
}
count_notes() { note_windows | wc -l; }
# For wait_until, which must count again at every try.
has_notes() { [ "$(count_notes)" -ge "$1" ]; }

# The administrator's password the first start is given.
ADMIN_PASSWORD=${ADMIN_PASSWORD:-e2e admin pass}

# The window of the first start's set-up, and a box over it.
setup_window() { xdotool search --onlyvisible --name '^Zarpine Setup$' 2>/dev/null | head -n1 | grep .; }
warning_box() { xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n1 | grep .; }

# answer_first_run [LEVEL]: answers the first start's set-up with a security
# level (0 low, the one preselected; 1 normal; 2 high) and $ADMIN_PASSWORD
# twice; the screenshot named by $SETUP_SHOT shows the dialog first. Keys sent
# while a loaded machine is still showing the dialog are lost, so it tries
# again, from empty fields, after closing the box a half-typed try brings.
answer_first_run() {
  local level=${1:-0} w attempt keys=()
  for attempt in 1 2 3; do
    wait_until 20 setup_window || return 1
    w=$(setup_window)
    [ "$attempt" = 1 ] && [ -n "${SETUP_SHOT:-}" ] && screenshot "$SETUP_SHOT"
    xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
    sleep 0.5
    # The password field has the focus; the level list is the field before it.
    keys=()
    if [ "$level" -gt 0 ]; then
      keys=(shift+Tab Home)
      for _ in $(seq "$level"); do keys+=(Down); done
      keys+=(Tab)
    fi
    [ ${#keys[@]} -eq 0 ] || xdotool key --delay 100 "${keys[@]}"
    xdotool key ctrl+a
    xdotool type --delay 30 "$ADMIN_PASSWORD"
    xdotool key --delay 100 Tab ctrl+a
    xdotool type --delay 30 "$ADMIN_PASSWORD"
    xdotool key Return
    wait_until 10 bash -c '! xdotool search --onlyvisible --name "^Zarpine Setup\$"' && return 0
    if warning_box >/dev/null; then
      xdotool windowactivate --sync "$(warning_box)" key Return
      sleep 0.5
    fi
  done
  return 1
}

# Starts the program in the background (pid in $pid) and waits until it runs;
# a first start (no notes database yet) is set up at Low on the way.
start() {
  local first=0
  [ -f "$DATA/sticker.dat" ] || first=1
  "$ZARPINE" >>"$LOG" 2>&1 &
  pid=$!
  wait_until 20 test -f "$DATA/version.dat" || fail "the program did not start"
  if [ "$first" = 1 ]; then
    answer_first_run "${START_LEVEL:-0}" || fail "the first start's set-up could not be answered"
  fi
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended at start"
}

# start, then waits for the tray icon and puts its centre in $tx $ty.
start_with_tray() {
  start
  wait_until 10 tray_icon_center || fail "no tray icon"
  read -r tx ty < <(tray_icon_center)
}

# The markup of the notes database, through the maintenance command.
database_text() {
  "$ZARPINE_CLI" decrypt "$DATA/sticker.dat"
}

# The tray icon: the program's small window that the tray host embeds.
tray_icon_center() {
  local w g
  for w in $(xdotool search --onlyvisible --classname zarpine 2>/dev/null); do
    g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$g"
    if [ "$WIDTH" -le 40 ]; then
      echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
      return 0
    fi
  done
  return 1
}

# double_click_until CHECK...: a double click on the tray icon ($tx $ty)
# until CHECK holds; clicks before the program is ready are ignored, so a
# slow start needs another try.
double_click_until() {
  for _ in 1 2 3 4 5; do
    xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 80 1
    wait_until 6 "$@" && return 0
  done
  return 1
}
# new_note COUNT: double clicks until COUNT notes show.
new_note() { double_click_until has_notes "$1"; }

# The dialog that asks who makes a new note (above Low).
identification_window() { xdotool search --onlyvisible --name '^User identification$' 2>/dev/null | head -n1 | grep .; }

# tray_menu [KEY...]: opens the tray menu at the tray icon ($tx $ty) and
# walks it with the keyboard.
tray_menu() {
  xdotool mousemove "$tx" "$ty" click 3
  sleep 1
  [ $# -eq 0 ] || xdotool key --delay 150 "$@"
  sleep 0.5
}

# menu_until CHECK KEY...: walks the tray menu until CHECK holds; keys sent
# while a loaded machine is still opening the menu are lost, so it tries again.
menu_until() {
  local check=$1; shift
  for _ in 1 2 3; do
    tray_menu "$@"
    wait_until 5 "$check" && return 0
    xdotool key Escape Escape Escape
  done
  return 1
}

# "Exit", the last entry of the tray menu at ($tx $ty); the first menu is
# kept as a screenshot when a name is given. Fails when the program stays.
exit_from_tray() {
  local attempt
  for attempt in 1 2 3; do
    tray_menu
    [ "$attempt" = 1 ] && [ -n "${1:-}" ] && screenshot "$1"
    xdotool key Up Return
    wait_until 10 bash -c "! kill -0 $pid" && return 0
  done
  return 1
}

# edit_database SED_SCRIPT...: rewrites the stopped program's notes database
# through its plain markup.
edit_database() {
  local script=() e
  for e in "$@"; do script+=(-e "$e"); done
  database_text | sed "${script[@]}" > "$E2E_WORK/plain.txt"
  "$ZARPINE_CLI" encrypt "$E2E_WORK/plain.txt" "$DATA/sticker.dat" || fail "could not edit the database"
}

# A markup value: value NAME VALUE gives the sed substitution that sets it.
value() {
  echo "s/ $1=|<|<|<|<|<[-0-9]*>/ $1=|<|<|<|<|<$2>/g"
}

# Stacking position (bottom to top) of a window among the managed ones; -1 when absent.
stack_index() {
  local i=0 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq "$1" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
  echo -1
}

# send_from_another_computer PORT: a fresh program set to receive every note
# without a question on that port (a port of our own above 1024) is started
# and gets one note; the program keeps running ($pid).
send_from_another_computer() {
  start
  end_program
  edit_database "$(value receiveNotesMode 0)" "$(value Port "$1")"
  start
  wait_until 10 bash -c "ss -ltn | grep -q '127.0.0.1:$1 '" || fail "the program does not listen on $1"
  "$ZARPINE_E2E_SEND" "$E2E_WORK/sender" "$1" || fail "the sender was refused"
}
