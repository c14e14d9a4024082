# Helpers shared by the crash scripts: a temporary home, the real program on
# Qt's offscreen platform, its start-up and end, and readings of its files.
# The programs come from ZARPINE, ZARPINE_CLI, ZARPINE_SEND and
# ZARPINE_CRASH_TOOL (set by CTest) or from a build folder given as $1.

if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
  ZARPINE=${ZARPINE:-$build/app/zarpine}
  ZARPINE_CLI=${ZARPINE_CLI:-$build/app/cli/zarpine-cli}
  ZARPINE_SEND=${ZARPINE_SEND:-$build/tests/e2e/zarpine-e2e-send}
  ZARPINE_CRASH_TOOL=${ZARPINE_CRASH_TOOL:-$build/tests/crash/zarpine-crash-tool}
  CRASH_ARTIFACTS=${CRASH_ARTIFACTS:-$build/crash-artifacts}
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
fi
for tool in "${ZARPINE:-}" "${ZARPINE_CLI:-}" "${ZARPINE_SEND:-}" "${ZARPINE_CRASH_TOOL:-}"; do
  [ -x "$tool" ] || { echo "crash: missing program '$tool'" >&2; exit 2; }
done
artifacts=${CRASH_ARTIFACTS:-$PWD/crash-artifacts}
mkdir -p "$artifacts"
ready_limit=120 # seconds a start-up may take before it counts as hung

work=$(mktemp -d)
pid=
runner=
cleanup_hooks=()
cleanup() {
  local hook
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$runner" ] && wait "$runner" 2>/dev/null
  for hook in "${cleanup_hooks[@]}"; do "$hook"; done
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_CONFIG_DIRS=$work/etc XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
export QT_QPA_PLATFORM=offscreen LC_ALL=C
unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/Kestrane" "$XDG_CONFIG_DIRS" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
DATA=$XDG_DATA_HOME/Kestrane/Zrp
DB=$DATA/sticker.dat
SAVE=$DATA/~tmp.dat
LOG=$work/zarpine.log

# A free port of our own above 1024.
port=$((20000 + (RANDOM * 7 + $$) % 20000))
while ss -ltnH "( sport = :$port )" | grep -q .; do port=$((port + 1)); done

install_ini() { # AUTOSAVE_SECONDS
  printf '[Software\\Kestrane\\Zarpine]\nDat Path=%s\nListen Address=127.0.0.1\nAutoSave Seconds=%s\n' \
    "$DB" "$1" >"$XDG_CONFIG_HOME/Kestrane/Zarpine.ini"
}

now_ms() { date +%s%3N; }
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# Starts the program, directly or under strace with the arguments given; its
# pid goes to $pid. A runner shell waits for it and keeps its status, so a
# kill is never reported by this shell's job control.
launch() { # [strace arguments...]
  : >"$LOG"
  rm -f "$work/runner.pid" "$work/status"
  started_ms=$(now_ms)
  traced=0
  [ $# -gt 0 ] && traced=1
  (
    if [ "$traced" = 1 ]; then
      # Not --seccomp-bpf: with it strace 6.1 misses the injection.
      strace -f -qq -o /dev/null "$@" -- "$ZARPINE" &
    else
      "$ZARPINE" &
    fi
    echo $! >"$work/runner.pid"
    wait $!
    echo $? >"$work/status"
  ) >>"$LOG" 2>&1 &
  runner=$!
  pid=
  local child first
  for _ in $(seq 1000); do
    first=$(cat "$work/runner.pid" 2>/dev/null)
    if [ -n "$first" ] && [ "$traced" = 0 ]; then
      pid=$first
    elif [ -n "$first" ]; then
      # strace may run a short probe child first: wait for the program itself.
      for child in $(cat /proc/"$first"/task/*/children 2>/dev/null); do
        [ "$(cat /proc/"$child"/comm 2>/dev/null)" = zarpine ] && pid=$child
      done
    fi
    [ -n "$pid" ] && return 0
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.01
  done
  pid=${first:-$runner}
}
alive() { kill -0 "$pid" 2>/dev/null && [ "$(awk '{print $3}' /proc/"$pid"/stat 2>/dev/null)" != Z ]; }
listening() { ss -ltnH "( sport = :$port )" | grep -q .; }
file_state() { stat -c '%i %y' "$DB" 2>/dev/null; }

# Waits until the program listens for notes, the end of its start-up: 0, or
# 1 when it ended, 2 when it hung.
wait_ready() {
  local limit=$(($(now_ms) + ready_limit * 1000))
  while [ "$(now_ms)" -lt "$limit" ]; do
    if listening; then
      ready_ms=$(($(now_ms) - started_ms))
      ready_state=$(file_state)
      return 0
    fi
    alive || return 1
    sleep 0.05
  done
  return 2
}

# Waits for the runner; the program's status goes to $status (137: SIGKILL).
reap() {
  [ -n "$runner" ] && wait "$runner" 2>/dev/null
  status=$(cat "$work/status" 2>/dev/null || echo unknown)
  pid=
  runner=
}

kill_now() {
  alive && kill -KILL "$pid" 2>/dev/null
  reap
}

# Waits up to LIMIT ms for the program to end: 0 when it did (reaped).
wait_end() { # LIMIT
  local limit=$(($(now_ms) + $1))
  while alive && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.01; done
  alive && return 1
  reap
  return 0
}

# SIGTERM, and the program must end with status 0 within a minute; the
# caller's fail reports what went wrong.
clean_exit() {
  kill -TERM "$pid"
  if ! wait_end 60000; then
    fail "the program did not end within 60s of SIGTERM"
    kill_now
  elif [ "$status" != 0 ]; then
    fail "the program ended with status $status after SIGTERM"
  fi
}

# "title flag" of every note of a data file, flag "text" when its body holds
# its own title; fails when the file does not load.
snapshot() { # FILE
  local lines
  lines=$("$ZARPINE_CRASH_TOOL" snapshot "$1" 2>>"$work/check.err") || return 1
  echo "$lines" | awk -F'\t' 'NF {print $1 " " $3}' | sort
}

sanitizer_report() {
  grep -m1 -E 'ERROR: (Address|Leak|Thread)Sanitizer|runtime error:' "$LOG"
}
