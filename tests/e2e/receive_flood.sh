# The memory of the receiving program in "Receive all notes" mode while another
# computer sends a flood of large notes: FLOOD_NOTES notes (180) of FLOOD_BYTES
# (200 KB) each, one after another on loopback, FLOOD_PAUSE_MS (0) apart.
# Prints the peak resident size (VmHWM) and how many notes were taken; with
# FLOOD_LIMIT_MIB set, fails above that.
# A measurement for a Release build, run on demand:
#   ZARPINE_CLI=build-release/app/cli/zarpine-cli ZARPINE_E2E_SEND=build-release/tests/e2e/zarpine-e2e-send \
#     tests/e2e/session.sh build-release/app tests/e2e/receive_flood.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"

notes=${FLOOD_NOTES:-180}
bytes=${FLOOD_BYTES:-204800}
limit_mib=${FLOOD_LIMIT_MIB:-}
pause_ms=${FLOOD_PAUSE_MS:-0}
port=$((20000 + $$ % 20000))

kib() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$pid/status"; }

start
end_program
database_text | sed -e "s/ receiveNotesMode=|<|<|<|<|<[0-9]*>/ receiveNotesMode=|<|<|<|<|<0>/" \
  -e "s/ Port=|<|<|<|<|<[0-9]*>/ Port=|<|<|<|<|<$port>/" \
  -e "s/ readWhen=|<|<|<|<|<[0-9]*>/ readWhen=|<|<|<|<|<0>/" > "$E2E_WORK/plain.txt"
"$ZARPINE_CLI" encrypt "$E2E_WORK/plain.txt" "$DATA/sticker.dat" || fail "could not set the receive mode"
start
wait_until 10 bash -c "ss -ltn | grep -q '127.0.0.1:$port '" || fail "the program does not listen on $port"
echo "before the flood: resident $(kib VmRSS) KiB"

titles=()
for i in $(seq "$notes"); do titles+=("flood-$i"); done
"$ZARPINE_E2E_SEND" "$E2E_WORK/sender" "$port" --body-bytes "$bytes" --pause-ms "$pause_ms" "${titles[@]}" \
  > "$E2E_WORK/sent.txt" || fail "the sender failed"
taken=$(grep -c '^taken ' "$E2E_WORK/sent.txt" || true)
refused=$(grep -c '^not taken ' "$E2E_WORK/sent.txt" || true)
# The notes taken are imported one at a time after their answer; each file
# goes when its note is in the saved database or was not kept.
wait_until 300 bash -c "! compgen -G '$DATA/temp*.dat' >/dev/null" || fail "received files still wait"
sleep 2
peak=$(kib VmHWM)
echo "notes sent: $notes of $bytes bytes; answered taken: $taken; not taken: $refused; note windows: $(count_notes)"
echo "resident after the flood: $(kib VmRSS) KiB; peak resident (VmHWM): $peak KiB = $((peak / 1024)) MiB"
end_program
[ -z "$limit_mib" ] || [ "$((peak / 1024))" -le "$limit_mib" ] || fail "peak resident $((peak / 1024)) MiB is above $limit_mib MiB"
echo "receive flood: ok"
