# A note whose body is one word of a million characters, as a hostile sender
# or a damaged file makes it: the program starts and shows it, the user types
# at its end, and the word is stored whole with the typed text after it; the
# program ends with status 0 and without a sanitizer report.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
new_note 1 || fail "no note after a double click"
note=$(note_windows | head -n1)
xdotool mousemove --window "$note" 60 60 click 1
sleep 0.3
xdotool type --delay 20 "MARK"
sleep 0.5
end_program

database_text > "$E2E_WORK/plain.txt"
python3 - "$E2E_WORK/plain.txt" <<'PY' || fail "the typed mark is not in the database once"
import sys
path = sys.argv[1]
text = open(path, newline="").read()
if text.count("MARK") != 1:
    sys.exit(1)
open(path, "w", newline="").write(text.replace("MARK", "x" * 1000000))
PY
"$ZARPINE_CLI" encrypt "$E2E_WORK/plain.txt" "$DATA/sticker.dat" || fail "could not write the database"

begun=$(date +%s%N)
start
wait_until 60 has_notes 1 || fail "the note with the long word did not show"
echo "the note showed $((($(date +%s%N) - begun) / 1000000)) ms after the start"
sleep 1
screenshot long_paragraph
note=$(note_windows | head -n1)
xdotool mousemove --window "$note" 60 60 click 1
sleep 1
xdotool key ctrl+End
xdotool type --delay 50 "END"
sleep 2
end_program

database_text > "$E2E_WORK/after.txt"
python3 - "$E2E_WORK/after.txt" <<'PY' || fail "the long word and the typed text were not stored as one run"
import sys
text = open(sys.argv[1], newline="").read().replace("\r", "").replace("\n", "")
sys.exit(0 if ("x" * 1000000 + "END") in text else 1)
PY
echo "long paragraph: ok"
