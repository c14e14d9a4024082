# A password note folds to its title bar when its lock button is clicked, and
# stays locked over a restart.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
new_note 1 || fail "no new note"
end_program
edit_database "$(value isPassNote 1)"

start
wait_until 10 has_notes 1 || fail "the password note did not come back"
note=$(note_windows | head -n1)
eval "$(xdotool getwindowgeometry --shell "$note")"
[ "$HEIGHT" -gt 60 ] || fail "the note did not open with its text ($HEIGHT px)"
folded() {
  local g
  g=$(xdotool getwindowgeometry --shell "$note" 2>/dev/null) || return 1
  eval "$g"
  [ "$HEIGHT" -le 40 ]
}
# The lock button, left of the hide button at the title bar's right end.
for _ in 1 2 3; do
  xdotool mousemove --window "$note" $((WIDTH - 30)) 10 click 1
  wait_until 5 folded && break
done
folded || fail "the locked password note did not fold to its title bar"
screenshot password_note_locked
end_program
database_text | grep -q ' isEdit=|<|<|<|<|<0>' || fail "the lock was not saved"
echo "password note: ok"
