# A note sent from another computer appears on the desktop with its text,
# formatting and colours.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

send_from_another_computer "$((20000 + $$ % 20000))"
wait_until 15 has_notes 1 || fail "the received note did not show"
sleep 1
screenshot receive_note

end_program
database_text > "$E2E_WORK/after.txt"
grep -q "From another computer" "$E2E_WORK/after.txt" || fail "the received note was not kept"
grep -q "network" "$E2E_WORK/after.txt" || fail "the received note lost its text"
echo "receive note: ok"
