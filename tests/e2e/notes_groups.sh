# "Notes Groups" from the tray menu: "Hide Group" hides the notes of the
# selected group and no other, "Show Group" brings them back above the
# other windows; the dialog's changes are saved when it closes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The markup line of a note (the whole text is read first: a reader that
# stops early would end the decryption with a broken pipe).
note_line() { local text; text=$(database_text); grep "^<note nid=|<|<|<|<|<$1>" <<<"$text"; }

start_with_tray
new_note 1 || fail "no first note"
new_note 2 || fail "no second note"
end_program

# The second note moves to a group of its own, "work" (id 3).
note_line 2 >/dev/null || fail "no note 2"
work='<group gid=|<|<|<|<|<3>|>|>|>|>| gName=|<|<|<|<|<work>|>|>|>|>| gDef=|<|<|<|<|<>|>|>|>|>|>'
edit_database \
  "/ gName=|<|<|<|<|<password note>/{n;n;s/\$/\\n$work\\r\\n[]]]]]>>>>>\\r\\n<\\/group>\\r/}" \
  "/^<note nid=|<|<|<|<|<2>/s/ gid=|<|<|<|<|<1>/ gid=|<|<|<|<|<3>/" \
  "/^<note nid=|<|<|<|<|<1>/s/ xPos=|<|<|<|<|<[0-9]*>/ xPos=|<|<|<|<|<100>/" \
  "/^<note nid=|<|<|<|<|<2>/s/ xPos=|<|<|<|<|<[0-9]*>/ xPos=|<|<|<|<|<560>/"
[ "$(database_text | grep -c 'gName=|<|<|<|<|<work>')" = 1 ] || fail "the group was not added"

start_with_tray
# The notes by their places (a tip or the dialog is a window of the program too).
note_at() {
  local w g
  for w in $(note_windows); do
    g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$g"
    if [ "$X" -ge $(($1 - 8)) ] && [ "$X" -le $(($1 + 8)) ] && [ "$WIDTH" -ge 100 ]; then echo "$w"; return 0; fi
  done
  return 1
}
first_shown() { note_at 100; }
second_shown() { note_at 560; }
second_hidden() { ! second_shown; }
wait_until 10 first_shown && wait_until 10 second_shown || fail "the notes did not come back"

dialog_open() { xdotool search --onlyvisible --name '^Manage Notes Groups$'; }
dialog_closed() { ! dialog_open; }
# "Notes Groups": five entries up from the bottom ("Check the latest version"
# and "Address Book" are greyed and skipped).
open_groups() { menu_until dialog_open Up Up Up Up Up Return || fail "no Manage Notes Groups dialog"; sleep 0.5; }

# The list has the focus: End selects the last group ("work", the rows stand
# by id); Tab walks through "Add", "Edit", "Delete", "Show" to "Hide Group".
open_groups
xdotool key --delay 150 End Tab Tab Tab Tab Tab space
wait_until 5 second_hidden || fail "Hide Group left the note of the group shown"
first_shown >/dev/null || fail "Hide Group hid the other note too"
screenshot groups_hidden
xdotool key Escape
wait_until 5 dialog_closed || fail "the dialog stayed open"
note_line 2 | grep -q ' isHidden=|<|<|<|<|<1>' ||
  fail "the hidden note was not saved hidden"
note_line 1 | grep -q ' isHidden=|<|<|<|<|<0>' ||
  fail "the other note was hidden too"

# The other note in front, then "Show Group" ("Show" is one before "Hide").
first=$(first_shown)
xdotool windowactivate --sync "$first" 2>/dev/null || true
open_groups
xdotool key --delay 150 End Tab Tab Tab Tab space
wait_until 5 second_shown || fail "Show Group did not show the note"
sleep 0.5
screenshot groups_shown
[ "$(stack_index "$(second_shown)")" -gt "$(stack_index "$first")" ] || fail "the shown note is not above the other"

# "Edit Group" (two before "Show") opens the group in the Add/Modify dialog.
modify_open() { xdotool search --onlyvisible --name '^Add/Modify notes group$'; }
xdotool key --delay 150 shift+Tab shift+Tab space
wait_until 5 modify_open || fail "no Add/Modify notes group dialog"
sleep 0.5
screenshot groups_edit
xdotool key Escape
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Add/Modify notes group\$'" || fail "Add/Modify stayed open"
xdotool key Escape
wait_until 5 dialog_closed || fail "the dialog stayed open"

# The first note's "Change note group" (title menu, Settings, after "Expiration"): down to "work", Save.
change_open() { xdotool search --onlyvisible --name '^Change Note Group$'; }
xdotool mousemove --window "$first" 60 10 click 3
sleep 1
xdotool key --delay 150 Down Down Down Right Down Down Down Down Down Return
wait_until 5 change_open || fail "no Change Note Group dialog"
sleep 0.5
screenshot groups_change_note_group
xdotool key --delay 150 Down Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Change Note Group\$'" || fail "Change Note Group stayed open"

end_program
note_line 2 | grep -q ' gid=|<|<|<|<|<3>.* isHidden=|<|<|<|<|<0>' ||
  fail "note 2 did not stay in its group, shown"
note_line 1 | grep -q ' gid=|<|<|<|<|<3>' || fail "note 1 did not move to the group"
echo "notes groups: ok"
