# A hidden note whose alarm comes a few seconds later pops up in front and
# flashes; a note whose expiry comes goes to the recycle bin, and with the bin
# switched off it is gone for good. The program ends cleanly each time.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

no_notes() { [ "$(count_notes)" = 0 ]; }
now() { date +%s; }

start_with_tray
new_note 1 || fail "no note after a double click"
sleep 0.5
xdotool type --delay 20 "expire me"
sleep 0.5
end_program

# The alarm: pop up and flash three times.
due=$(($(now) + 12))
edit_database "$(value isHidden 1)" "$(value isReminder 1)" "$(value remindTime "$due")" \
  "$(value remindAction 3)" "$(value remindFlashTimes 3)" "$(value remindFlashInterval 400)"
start_with_tray
no_notes || fail "the hidden note showed before its alarm"
wait_until 25 has_notes 1 || fail "the alarm did not show the note"
[ "$(now)" -ge $((due - 1)) ] || fail "the alarm came early"
note=$(note_windows | head -n1)
above() { xprop -id "$note" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
# The note is brought to the front by a queued command, a moment after it shows.
wait_until 5 above || fail "the note did not come to the front"
screenshot alarm_popped_up
wait_until 5 no_notes || fail "the note did not flash"
wait_until 5 has_notes 1 || fail "the note did not come back from flashing"
sleep 3
has_notes 1 || fail "the note did not end its flashing visible"
screenshot alarm_after_flashing
end_program
text=$(database_text)
grep -q ' isReminder=|<|<|<|<|<0>' <<<"$text" || fail "the alarm without repetition stayed set"
grep -q ' isHidden=|<|<|<|<|<0>' <<<"$text" || fail "the note is still stored hidden"

# Expiry with the recycle bin on: the note goes to the bin.
due=$(($(now) + 10))
edit_database "$(value expireTime "$due")" "$(value deleteMode 1)"
start_with_tray
wait_until 5 has_notes 1 || fail "the note did not open"
wait_until 25 no_notes || fail "the expired note stayed"
[ "$(now)" -ge "$due" ] || fail "the note expired early"
end_program
text=$(database_text)
grep -q "expire me" <<<"$text" || fail "the expired note is not in the bin"
grep -q ' isDeleted=|<|<|<|<|<1>' <<<"$text" || fail "the expired note was not marked deleted"

# Expiry with the recycle bin off: the note is gone for good.
due=$(($(now) + 10))
edit_database "$(value isDeleted 0)" "$(value expireTime "$due")" "$(value deleteMode 0)"
start_with_tray
wait_until 5 has_notes 1 || fail "the note did not come back from the bin"
wait_until 25 no_notes || fail "the expired note stayed"
end_program
grep -q "expire me" <<<"$(database_text)" && fail "the expired note is still stored"
echo "alarms and expiry: ok"
