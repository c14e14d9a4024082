# A new port chosen in "Network and Send/Receive Notes Settings" (reached from
# "Administrative tools") is where notes arrive after the next start; no file
# is edited by hand.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

port=$((20000 + $$ % 20000))
start_with_tray
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
admin_shown() { named 'Administrative tools'; }
settings_shown() { named 'Network and Send/Receive Notes Settings'; }
attention_shown() { named 'Attention'; }
menu_until admin_shown Down Right Return || fail "no Administrative tools dialog"
admin=$(admin_shown)
sleep 0.5

# The button at the dialog's bottom left.
eval "$(xdotool getwindowgeometry --shell "$admin")"
for _ in 1 2 3; do
  xdotool mousemove --window "$admin" 90 $((HEIGHT - 24)) click 1
  wait_until 5 settings_shown && break
done
settings=$(settings_shown) || fail "no network settings dialog"
xdotool windowactivate --sync "$settings" >/dev/null 2>&1 || true
sleep 0.5
# From "Ask about receiving notes" up to "Receive all notes", then the port.
xdotool key --delay 150 Up Up Tab ctrl+a
xdotool type --delay 50 "$port"
sleep 0.3
screenshot network_settings
xdotool key Return
wait_until 5 attention_shown || fail "no restart message"
screenshot network_settings_restart
xdotool windowactivate --sync "$(attention_shown)" key Return
wait_until 5 bash -c '! xdotool search --onlyvisible --name "^Network and Send/Receive Notes Settings\$"' ||
  fail "Save did not close the network settings"
# The network button keeps the focus, so Return would open it again; the
# settings are stored already and the dialog closes without a question.
xdotool windowactivate --sync "$admin" key Escape
wait_until 5 bash -c '! xdotool search --onlyvisible --name "^Administrative tools\$"' || fail "Cancel did not close the dialog"

database_text | grep -q " Port=|<|<|<|<|<$port>" || fail "the port was not saved"
database_text | grep -q " receiveNotesMode=|<|<|<|<|<0>" || fail "the receive mode was not saved"
end_program

start
wait_until 10 bash -c "ss -ltn | grep -q '127.0.0.1:$port '" || fail "the program does not listen on $port"
"$ZARPINE_E2E_SEND" "$E2E_WORK/sender" "$port" || fail "the sender was refused"
wait_until 15 has_notes 1 || fail "the note sent to the new port did not show"
end_program
echo "network settings: ok"
