# A second start reaches the running copy and ends without a box of its own.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

"$ZARPINE" >"$E2E_WORK/first.log" 2>&1 &
first=$!
wait_until 20 test -f "$XDG_DATA_HOME/Kestrane/Zrp/version.dat" || { cat "$E2E_WORK/first.log"; fail "the first copy did not start"; }
grep -qx '###9.3###1###' "$XDG_DATA_HOME/Kestrane/Zrp/version.dat" || fail "wrong version line"
answer_first_run || fail "the first start's set-up could not be answered"

timeout 20 "$ZARPINE" >"$E2E_WORK/second.log" 2>&1 || fail "the second copy did not end cleanly"
kill -0 "$first" || fail "the first copy ended"
sleep 1
screenshot single_instance
if xdotool search --name "already running" >/dev/null 2>&1; then fail "a box was shown"; fi

sanitizer_clean "$E2E_WORK/second.log" || fail "sanitizer report in the second copy"
kill -TERM "$first"
expect_clean_exit "$first" "$E2E_WORK/first.log"

test -f "$XDG_DATA_HOME/Kestrane/Zrp/sticker.dat" || fail "SIGTERM did not save the database"
echo "single instance: ok"
