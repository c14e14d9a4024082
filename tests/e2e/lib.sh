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
