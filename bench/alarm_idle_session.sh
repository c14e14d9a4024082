# The session of alarm_idle.sh: makes the notes, starts the program and reads
# its CPU time from /proc before and after the idle period.
set -euo pipefail
source "$BENCH_LIB"

start_with_tray
new_note 1 || fail "no note after a double click"
end_program
template=$E2E_WORK/template.txt
database_text > "$template"

# make_database ALARMS: BENCH_NOTES copies of a new note, the first ALARMS
# of them with an alarm between one and two days ahead (pop up).
make_database() {
  python3 - "$template" "$E2E_WORK/plain.txt" "$BENCH_NOTES" "$1" "$(date +%s)" "$BENCH_HIDDEN" <<'PY'
import re, sys
src, dst, count, alarms, now = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
hidden = sys.argv[6] == "1"
# Lines end as the file's own do (CR LF), so the text is taken as it is.
text = open(src, newline="").read()
first = text.index("<note ", text.index("<notes>"))
close = text.index("</note>", first) + len("</note>")
close += len(text[close:]) - len(text[close:].lstrip("\r\n"))
# The one note the session made is the pattern of all.
note = text[first:close]
start, end = first, close
def v(name, value, s):
    return re.sub(r" %s=\|<\|<\|<\|<\|<[^>]*>" % name, " %s=|<|<|<|<|<%s>" % (name, value), s)
notes = []
for i in range(1, count + 1):
    n = v("nid", i, note)
    n = v("xPos", 20 + (i * 7) % 700, n)
    n = v("yPos", 20 + (i * 5) % 500, n)
    n = v("isHidden", 1 if hidden else 0, n)
    if i <= alarms:
        n = v("isReminder", 1, n)
        n = v("remindTime", now + 86400 + i * 97, n)
        n = v("remindAction", 1, n)
    notes.append(n)
open(dst, "w", newline="").write(text[:start] + "".join(notes) + text[end:])
PY
  "$ZARPINE_CLI" encrypt "$E2E_WORK/plain.txt" "$DATA/sticker.dat" || fail "could not write the database"
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Waits until start-up is over: less than a tenth of a core over two seconds.
settle() {
  local a b
  for _ in $(seq 200); do
    a=$(cpu_ticks "$pid")
    sleep 2
    b=$(cpu_ticks "$pid")
    [ $((b - a)) -le $((ticks / 5)) ] && return 0
  done
  return 1
}

# measure LABEL ALARMS
measure() {
  make_database "$2"
  local begun=$SECONDS
  start
  settle || fail "the program did not settle after its start"
  echo "$1: started and settled in $((SECONDS - begun)) s, $(awk '/^VmRSS/ {print $2, $3}' "/proc/$pid/status") resident"
  screenshot "alarm_idle_$2"
  sleep 5
  local before after
  before=$(cpu_ticks "$pid")
  if [ -n "${BENCH_PROFILE:-}" ]; then
    perf record -q -g -F 499 -o "$BENCH_PROFILE.$2" -p "$pid" -- sleep "$BENCH_SECONDS" 2>/dev/null
    timeout -s INT 10 strace -f -c -o "$BENCH_PROFILE.$2.syscalls" -p "$pid" 2>/dev/null || true
  else
    sleep "$BENCH_SECONDS"
  fi
  after=$(cpu_ticks "$pid")
  awk -v t=$((after - before)) -v hz="$ticks" -v s="$BENCH_SECONDS" -v label="$1" 'BEGIN {
    cpu = t / hz
    printf "%-34s %6.3f CPU s over %d s = %6.3f CPU s/min = %6.3f %% of one core\n", label, cpu, s, cpu * 60 / s, cpu * 100 / s
  }'
  end_program
}

shown=visible
[ "$BENCH_HIDDEN" = 1 ] && shown=hidden
measure "$BENCH_NOTES $shown notes, $BENCH_ALARMS with alarms" "$BENCH_ALARMS"
measure "$BENCH_NOTES $shown notes, no alarms" 0
