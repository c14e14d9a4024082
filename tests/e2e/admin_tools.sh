# "Administrative tools" from the tray menu: a user added from the list's
# right-click menu, kept in the database saved when the dialog closes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_with_tray
named() { xdotool search --onlyvisible --name "^$1\$"; }
admin_shown() { named 'Administrative tools'; }
# "Properties", its first entry.
menu_until admin_shown Down Right Return || fail "no Administrative tools dialog"
dialog=$(admin_shown | head -n1)
sleep 0.5
screenshot administrative_tools

# Beside the rows of the list: only "add" is offered.
for _ in 1 2 3; do
  xdotool mousemove --window "$dialog" 150 300 click 3
  sleep 1
  xdotool key --delay 150 Down Return
  wait_until 5 named 'Add/Modify user' && break
  xdotool key Escape
done
named 'Add/Modify user' >/dev/null || fail "no Add/Modify user dialog"
sleep 0.5
xdotool type --delay 50 dave
xdotool key Tab
xdotool type --delay 50 s3cret
xdotool key Tab
xdotool type --delay 50 s3cret
screenshot add_user
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Add/Modify user\$'" || fail "Ok did not close Add/Modify user"
sleep 0.5
screenshot administrative_tools_with_dave
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Administrative tools\$'" || fail "Ok did not close the dialog"

# Saved at once, not only at the end: the database on disk has him.
database_text | grep -q ' login=|<|<|<|<|<dave>' || fail "the new user was not saved"
database_text | grep -q 's3cret' && fail "a password was saved in the clear"
end_program
echo "administrative tools: ok"
