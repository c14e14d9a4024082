# Helpers shared by the end-to-end scripts.
ZARPINE=$ZARPINE_BIN_DIR/zarpine

fail() { echo "FAIL: $*" >&2; [ -f "$E2E_WORK/zarpine.log" ] && tail -20 "$E2E_WORK/zarpine.log" >&2; exit 1; }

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

# Note windows: the program's visible windows larger than a tray icon.
note_windows() {
  local w
  for w in $(xdotool search --onlyvisible --classname zarpine 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -gt 40 ] && echo "$w"
  done
  return 0
}
count_notes() { note_windows | wc -l; }

# Starts the program in the background (pid in $pid) and waits until it runs.
start() {
  "$ZARPINE" >>"$E2E_WORK/zarpine.log" 2>&1 &
  pid=$!
  wait_until 20 test -f "$DATA/version.dat" || fail "the program did not start"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the program ended at start"
}

# The markup of the notes database, through the maintenance command.
database_text() {
  "$ZARPINE_CLI" decrypt "$DATA/sticker.dat"
}
