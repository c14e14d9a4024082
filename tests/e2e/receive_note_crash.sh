# A note answered "taken" survives the receiver being killed at once, and
# comes back exactly once.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

send_from_another_computer "$((20000 + $$ % 20000))"
# Killed as soon as the sender has its answer: no autosave, no exit save.
kill -KILL "$pid"; wait "$pid" || true
pid=

for run in 1 2; do
  start
  wait_until 15 has_notes 1 || fail "the received note did not come back (start $run)"
  sleep 1
  [ "$(count_notes)" = 1 ] || fail "the received note shows $(count_notes) times (start $run)"
  end_program
  [ "$(database_text | grep -c 'From another computer')" = 1 ] || fail "the database does not hold the note once"
  if ls "$DATA" | grep -q '^temp'; then fail "a received file was left behind"; fi
done
echo "receive note, crash: ok"
