#!/usr/bin/env bash
# Kills the real program again and again and checks after every kill that the
# data survived. The program runs on Qt's offscreen platform in a temporary
# home, on a database of CRASH_NOTES notes, saving every second, while another
# "computer" sends it notes. Kinds of kill:
#   startup   SIGKILL at a random moment of start-up
#   version   SIGKILL at a chosen system call on the version file (strace)
#   autosave  SIGKILL at a random moment while autosaves run
#   savecall  SIGKILL at a chosen system call of a save (strace)
#   exit      SIGTERM, then SIGKILL at a random moment of the shutdown
#   exitcall  SIGTERM, SIGKILL at a chosen system call of the final save (strace)
#   received  SIGKILL right after the program answered that it took a note
# After each kill: the version file still names this version (else the next
# start sets the databases aside), the database passes "zarpine-cli check" (or
# the save file does, which the next start-up loads), every note seen in an
# earlier check is there with its text, no note is there twice, and every note
# the program said it took is there once a later start has saved. A kill that
# spoiled the data is counted, and the next run starts from a fresh fixture.
#   CRASH_RUNS   kills (default 30)      CRASH_SEED   random seed (default: the clock)
#   CRASH_NOTES  notes (default 200)     CRASH_EPOCH  kills before a fresh fixture (default 50)
#   CRASH_KINDS  the kinds of kill to choose from, e.g. "version exit" (default: all)
#   Programs: see lib.sh; run alone as  crash.sh BUILD_FOLDER
set -uo pipefail

runs=${CRASH_RUNS:-30}
seed=${CRASH_SEED:-$(($(date +%s) % 32768))}
notes=${CRASH_NOTES:-200}
epoch_runs=${CRASH_EPOCH:-50}
RANDOM=$seed
source "$(dirname "$0")/lib.sh"
RANDOM=$seed

use_strace=0
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then use_strace=1; fi
kinds=(startup autosave exit received)
[ "$use_strace" = 1 ] && kinds+=(version savecall exitcall)
if [ -n "${CRASH_KINDS:-}" ]; then
  read -r -a kinds <<<"$CRASH_KINDS"
fi

declare -A kills=() failures=() notes_by_kind=()
failed=0
failure_lines=()
rand() { R=$(($1 + RANDOM % ($2 - $1 + 1))); } # inclusive, into R (no subshell, so the seed holds)
note() { notes_by_kind[$kind]+="$1 "; }
# A failure counts for the kind of kill that caused it.
blame() { # KIND WHERE TEXT
  failed=$((failed + 1))
  failures[$1]=$((${failures[$1]:-0} + 1))
  failure_lines+=("$2: $3")
  echo "FAIL $2: $3" >&2
  cp "$LOG" "$artifacts/run-$run.log" 2>/dev/null
}
fail() {
  run_failed=1
  blame "$kind" "run $run ($kind$detail)" "$*"
}

# --- the sender -------------------------------------------------------------

taken_file=$work/taken # "title instance run kind" per note the program said it took
sent=0
make_titles() { # N: fresh titles into TITLES
  local i
  TITLES=()
  for i in $(seq "$1"); do
    sent=$((sent + 1))
    TITLES+=("recv-$epoch-$run-$sent")
  done
}
record_taken() { # FILE: the sender's output
  local word title
  while read -r word title; do
    [ "$word" = taken ] && echo "$title $instance $run $kind" >>"$taken_file"
  done <"$1"
}
send_in_background() { # N
  make_titles "$1"
  "$ZARPINE_SEND" "$work/sender" "$port" "${TITLES[@]}" >"$work/send.out" 2>>"$work/send.err" &
  sender=$!
}
finish_sender() {
  [ -n "${sender:-}" ] || return 0
  wait "$sender" 2>/dev/null
  record_taken "$work/send.out"
  sender=
}

# --- the checks -------------------------------------------------------------

known=$work/known # "title flag" of every note seen in a check
saved_instance=0  # the last start of the program that was followed by a completed save

# A failure that spoils the data: the epoch starts again from a fresh fixture.
spoiled() {
  fail "$@"
  damaged=1
}

check() {
  local file=$DB cur=$work/current lost dup version
  # A damaged version file makes the next start set the databases aside.
  version=$(cat "$DATA/version.dat" 2>/dev/null)
  [ "$version" = "$version_line" ] ||
    spoiled "the version file holds '$version' instead of '$version_line': the next start sets the notes aside"
  if ! "$ZARPINE_CLI" check "$DB" >/dev/null 2>>"$work/check.err"; then
    if [ -f "$SAVE" ] && "$ZARPINE_CLI" check "$SAVE" >/dev/null 2>>"$work/check.err"; then
      file=$SAVE
      note "recovered-from-save-file"
    else
      spoiled "neither the database nor the save file passes the check"
      return
    fi
  fi
  snapshot "$file" >"$cur" || { spoiled "the database cannot be read"; return; }
  lost=$(comm -23 "$known" "$cur")
  if [ -n "$lost" ] || [ "$(wc -l <"$cur")" -lt "$notes" ]; then
    spoiled "notes lost or their text changed: $(echo "$lost" | head -3 | tr '\n' ' ')($(echo "$lost" | grep -c .) notes, $(wc -l <"$cur") in the file)"
  fi
  grep -q ' no-text$' "$cur" && fail "notes without their text: $(grep -c ' no-text$' "$cur")"
  dup=$(awk '{print $1}' "$cur" | sort | uniq -d | head -3 | tr '\n' ' ')
  [ -n "$dup" ] && fail "notes present twice: $dup"
  sort -u "$cur" "$known" -o "$known"

  # Notes the program said it took: there once a later start has saved.
  local pending=$work/pending title at t_run t_kind
  : >"$pending"
  while read -r title at t_run t_kind; do
    if grep -q "^$title " "$cur"; then
      continue
    elif [ "$saved_instance" -gt "$at" ]; then
      blame "$t_kind" "run $t_run ($t_kind, found after run $run)" "the note $title, answered as taken, is lost"
    else
      echo "$title $at $t_run $t_kind" >>"$pending"
    fi
  done <"$taken_file"
  mv "$pending" "$taken_file"
}

sanitizer_check() {
  local report
  report=$(sanitizer_report) && fail "sanitizer: $report"
}

after_kill() {
  # A save completed after this start-up: from now on the notes taken before must be in the file.
  [ "$ready_instance" = "$instance" ] && [ "$(file_state)" != "$ready_state" ] && saved_instance=$instance
  finish_sender
  sanitizer_check
  check
}

# --- the kinds of kill ------------------------------------------------------

ready_avg=3000 # measured start-up time, ms
exit_avg=1000  # measured shutdown time, ms
ready_instance=0

# Start-up to ready: 0 when ready. An end during start-up is a failure, unless
# strace was told to kill the program there.
start_and_wait() {
  wait_ready
  case $? in
  0)
    ready_avg=$(((ready_avg * 3 + ready_ms) / 4))
    ready_instance=$instance
    return 0
    ;;
  1) reap; ended; return 1 ;;
  *) kill_now; fail "start-up did not finish within ${ready_limit}s (a message box?)"; return 1 ;;
  esac
}

# The program has ended (status in $status): planned when strace killed it.
ended() {
  if [ "$traced" = 1 ] && [ "$status" = 137 ]; then
    note "killed-at-point"
  else
    fail "the program ended unasked (status $status)"
  fi
}

kill_startup() {
  launch
  rand 0 "$ready_avg"
  detail=" at ${R}ms"
  sleep_ms "$R"
  if alive; then
    kill_now
  else
    reap
    ended
  fi
}

# Starts the program under strace, which kills it at one system call on the
# files given, chosen from "syscall:ordinal" points.
launch_to_die_at() { # PATHS... -- POINTS...
  local paths=() point name
  while [ "$1" != -- ]; do
    paths+=(-P "$1")
    shift
  done
  shift
  rand 1 $#
  point=${!R}
  name=${point%%:*}
  [ "$name" = rename ] && name=rename,renameat,renameat2
  detail=" at $point"
  launch "${paths[@]}" -e trace=openat,write,fsync,fdatasync,close,rename,renameat,renameat2,unlink,unlinkat \
    -e inject="$name":signal=KILL:when="${point##*:}"
}

# Waits up to LIMIT ms for the planned kill; kills the program anyway after it.
await_planned_kill() { # LIMIT
  if wait_end "$1"; then
    ended
  else
    note "point-not-reached"
    kill_now
  fi
}

kill_version() {
  # The start-up reads the file, then writes it: open, write, sync, close.
  launch_to_die_at "$DATA/version.dat" -- openat:1 close:1 openat:2 write:1 write:1 fsync:1 close:2 rename:1
  start_and_wait && await_planned_kill 0
}

kill_autosave() {
  launch
  start_and_wait || return
  rand 1 3
  send_in_background "$R"
  rand 0 2500
  detail=" at ${R}ms"
  sleep_ms "$R"
  kill_now
}

kill_savecall() {
  # The start-up opens the database twice; every save opens the save file,
  # writes it in pieces, syncs, closes and renames it over the database.
  launch_to_die_at "$DB" "$SAVE" -- openat:3 openat:4 write:1 write:3 write:5 write:9 write:12 write:16 \
    fsync:1 fsync:2 close:3 close:4 rename:1 rename:2
  start_and_wait || return
  rand 1 2
  send_in_background "$R"
  await_planned_kill 8000
}

# SIGTERM, then SIGKILL after DELAY ms unless the program ended first.
terminate_then_kill() { # DELAY
  local term_ms
  term_ms=$(now_ms)
  kill -TERM "$pid"
  if ! wait_end "$1"; then
    kill_now
  elif [ "$status" = 0 ]; then
    exit_avg=$(((exit_avg * 3 + $(now_ms) - term_ms) / 4))
    note "exit-finished-first"
  else
    ended
  fi
}

kill_exit() {
  launch
  start_and_wait || return
  send_in_background 1
  rand 0 1000
  sleep_ms "$R"
  rand 0 $((exit_avg * 3 / 2))
  detail=" at ${R}ms"
  terminate_then_kill "$R"
}

kill_exitcall() {
  # No autosave: the final save is the first one after the start-up's reads.
  install_ini 3600
  launch_to_die_at "$DB" "$SAVE" -- openat:3 write:1 write:4 write:8 fsync:1 close:3 rename:1
  if start_and_wait; then
    send_in_background 1
    finish_sender
    terminate_then_kill 30000
  fi
  install_ini 1
}

kill_received() {
  launch
  start_and_wait || return
  local count which got=0 word title fd
  rand 1 3
  count=$R
  rand 1 "$count"
  which=$R
  detail=" after note $which of $count"
  rm -f "$work/pipe"
  mkfifo "$work/pipe"
  make_titles "$count"
  "$ZARPINE_SEND" "$work/sender" "$port" "${TITLES[@]}" >"$work/pipe" 2>>"$work/send.err" &
  sender=$!
  exec {fd}<"$work/pipe"
  : >"$work/send.out"
  # The kill follows the answer at once; the sender's later lines are still read.
  while read -r -u "$fd" word title; do
    echo "$word $title" >>"$work/send.out"
    got=$((got + 1))
    if [ "$got" = "$which" ]; then
      rand 0 30
      sleep_ms "$R"
      kill_now
    fi
  done
  exec {fd}<&-
  if [ "$got" -lt "$which" ]; then
    note "not-all-taken"
    kill_now
  fi
}

# --- the run ----------------------------------------------------------------

new_epoch() {
  epoch=$((epoch + 1))
  rm -rf "$DATA" "$work/sender"
  "$ZARPINE_CRASH_TOOL" fixture "$DATA" "$notes" "$port" || { echo "crash: no fixture" >&2; exit 2; }
  snapshot "$DB" >"$known"
  version_line=$(cat "$DATA/version.dat")
  : >"$taken_file"
  saved_instance=0
  damaged=0
}

# The last start of an epoch: the program must come up on what the kills left,
# and its clean exit saves every note it was told about.
final_start() {
  local kind=final detail=
  instance=$((instance + 1))
  launch
  if start_and_wait; then
    sleep 1.5
    clean_exit
    saved_instance=$instance
    sanitizer_check
    check
  fi
}

damaged=0
echo "crash: $runs kills, seed $seed, $notes notes, port $port, strace kills: $([ "$use_strace" = 1 ] && echo on || echo off)"
install_ini 1
epoch=0
instance=0
started=$(now_ms)
# SIGTERM or ^C ends the run after the current kill, with the last start and the figures.
interrupted=0
trap 'interrupted=1' TERM INT
for run in $(seq "$runs"); do
  [ "$interrupted" = 1 ] && break
  # A fresh fixture now and then keeps the database from growing without end;
  # the notes taken so far must survive the epoch's last start.
  if [ $(((run - 1) % epoch_runs)) = 0 ]; then
    # After spoiled data the next start would only repeat the damage.
    [ "$run" -gt 1 ] && [ "$damaged" = 0 ] && final_start
    new_epoch
  elif [ "$damaged" = 1 ]; then
    new_epoch
  fi
  rand 0 $((${#kinds[@]} - 1))
  kind=${kinds[$R]}
  detail=
  instance=$((instance + 1))
  kills[$kind]=$((${kills[$kind]:-0} + 1))
  before=$failed
  run_failed=0
  "kill_$kind"
  after_kill
  if [ "$run_failed" = 1 ]; then
    result=FAILED
  elif [ "$failed" != "$before" ]; then
    result="ok (found what an earlier kill lost)"
  else
    result=ok
  fi
  printf 'run %3d %-9s%-22s %s\n' "$run" "$kind" "$detail" "$result"
done

[ "$interrupted" = 1 ] && runs=$((run - 1)) && echo "crash: interrupted"
final_start

elapsed=$((($(now_ms) - started) / 1000))
echo
echo "crash: $runs kills in ${elapsed}s (seed $seed), $failed failures; start-up ${ready_avg}ms, exit ${exit_avg}ms on average"
printf '  %-9s %6s %9s  %s\n' kind kills failures notes
for k in startup version autosave savecall exit exitcall received final; do
  [ -n "${kills[$k]:-}${failures[$k]:-}" ] || continue
  printf '  %-9s %6s %9s  %s\n' "$k" "${kills[$k]:-0}" "${failures[$k]:-0}" \
    "$(echo "${notes_by_kind[$k]:-}" | tr ' ' '\n' | grep . | sort | uniq -c | awk '{printf "%s %s, ", $2, $1}' | sed 's/, $//')"
done
[ "$failed" = 0 ] && exit 0
echo "failures:"
for line in "${failure_lines[@]}"; do echo "  $line"; done
exit 1
