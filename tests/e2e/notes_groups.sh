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
  "/^<note nid=|<|<|<|<|<2>/s/ xPos=|<|<|<|<|<[0-9]*>/ xPos=|<|<|<|<|<560>/"
[ "$(database_text | grep -c 'gName=|<|<|<|<|<work>')" = 1 ] || fail "the group was not added"

start_with_tray
wait_until 10 has_notes 2 || fail "the notes did not come back"
before=$(note_windows | sort)

dialog_open() { xdotool search --onlyvisible --name '^Manage Notes Groups$'; }
dialog_closed() { ! dialog_open; }
# "Notes Groups": five entries up from the bottom ("Check the latest version"
# and "Address Book" are greyed and skipped).
open_groups() { menu_until dialog_open Up Up Up Up Up Return || fail "no Manage Notes Groups dialog"; sleep 0.5; }
# The note windows, without the dialog (a window of the program as large as a note).
shown_notes() { comm -23 <(note_windows | sort) <(dialog_open 2>/dev/null | sort); }
one_note() { [ "$(shown_notes | wc -l)" -eq 1 ]; }
two_notes() { [ "$(shown_notes | wc -l)" -eq 2 ]; }

# The list has the focus: End selects the last group ("work", the rows stand
# by id); Tab walks through "Add", "Edit", "Delete", "Show" to "Hide Group".
open_groups
xdotool key --delay 150 End Tab Tab Tab Tab Tab space
wait_until 5 one_note || fail "Hide Group left $(shown_notes | wc -l) notes shown"
screenshot groups_hidden
xdotool key Escape
wait_until 5 dialog_closed || fail "the dialog stayed open"
note_line 2 | grep -q ' isHidden=|<|<|<|<|<1>' ||
  fail "the hidden note was not saved hidden"
note_line 1 | grep -q ' isHidden=|<|<|<|<|<0>' ||
  fail "the other note was hidden too"
shown=$(note_windows)
hidden=$(comm -23 <(echo "$before") <(echo "$shown" | sort))
[ -n "$hidden" ] || fail "no hidden note window"

# The other note in front, then "Show Group" ("Show" is one before "Hide").
xdotool windowactivate --sync "$shown" 2>/dev/null || true
open_groups
xdotool key --delay 150 End Tab Tab Tab Tab space
wait_until 5 two_notes || fail "Show Group did not show the note"
sleep 0.5
screenshot groups_shown
[ "$(stack_index "$hidden")" -gt "$(stack_index "$shown")" ] || fail "the shown note is not above the other"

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

# The first note's "Change note group" (title menu, Settings): down to "work", Save.
change_open() { xdotool search --onlyvisible --name '^Change Note Group$'; }
xdotool mousemove --window "$shown" 60 10 click 3
sleep 1
xdotool key --delay 150 Down Down Down Right Down Down Down Return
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
