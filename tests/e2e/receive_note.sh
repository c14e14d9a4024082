# A note sent from another computer appears on the desktop with its text,
# formatting and colours.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# A port of our own above 1024, and every note received without a question.
port=$((20000 + $$ % 20000))
start
end_program
receive_all_notes_on "$port"

start
wait_until 10 bash -c "ss -ltn | grep -q '127.0.0.1:$port '" || fail "the program does not listen on $port"
"$ZARPINE_E2E_SEND" "$E2E_WORK/sender" "$port" || fail "the sender was refused"
wait_until 15 has_notes 1 || fail "the received note did not show"
sleep 1
screenshot receive_note

end_program
database_text > "$E2E_WORK/after.txt"
grep -q "From another computer" "$E2E_WORK/after.txt" || fail "the received note was not kept"
grep -q "network" "$E2E_WORK/after.txt" || fail "the received note lost its text"
echo "receive note: ok"
