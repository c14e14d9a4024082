# Ending the program while a note's menu, a dialog (font, alarm settings,
# expiry) or the title editor is open: by SIGTERM and by "Exit" in the tray menu that a second start opens.
# Each time the program ends with status 0, without a sanitizer report, and
# the text typed just before and the note's place are saved.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

keys() {
  xdotool key --delay 150 "$@"
  sleep 0.8
}

first_note() {
  note_windows | head -n1
}

# The program's first note, made with a double click on the tray icon.
start
wait_until 10 tray_icon_center || fail "no tray icon"
read -r tx ty < <(tray_icon_center)
new_note 1 || fail "no note after a double click"
end_program

case_no=0
for state in menu font_dialog alarm_dialog expiry_dialog title_editor; do
  for ending in sigterm tray_exit; do
    case_no=$((case_no + 1))
    start
    wait_until 10 has_notes 1 || fail "$state/$ending: the note did not come back"
    note=$(first_note)
    x=$((100 + case_no * 20)); y=$((120 + case_no * 10))
    xdotool windowmove "$note" "$x" "$y"
    sleep 0.5
    # Into the body, below the title bar: everything typed before replaced.
    xdotool mousemove --window "$note" 60 60 click 1
    sleep 0.3
    keys ctrl+a
    xdotool type --delay 20 "text of case $case_no"
    sleep 0.3

    title=
    xdotool mousemove --window "$note" 60 60 click 3
    sleep 1
    case $state in
      font_dialog)
        keys Down Down Right Down Return
        wait_until 5 xdotool search --onlyvisible --name "Font" || fail "$state: no font dialog"
        ;;
      alarm_dialog)
        # Settings, then its fourth entry (after Priority, Transparency and Zoom).
        keys Down Down Down Right Down Down Down Return
        wait_until 5 xdotool search --onlyvisible --name "Alarm settings" || fail "$state: no alarm dialog"
        ;;
      expiry_dialog)
        keys Down Down Down Right Down Down Down Down Return
        wait_until 5 xdotool search --onlyvisible --name "Note Expire" || fail "$state: no expiry dialog"
        ;;
      title_editor)
        keys Down Right Return
        title="title of case $case_no"
        keys ctrl+a
        xdotool type --delay 20 "$title"
        ;;
    esac
    [ "$case_no" = 3 ] && screenshot "exit_with_font_dialog"
    [ "$case_no" = 5 ] && screenshot "exit_with_alarm_dialog"

    if [ "$ending" = sigterm ]; then
      kill -TERM "$pid"
    else
      # A second start opens the running copy's tray menu at the pointer; Exit is its last entry.
      timeout 20 "$ZARPINE" >>"$E2E_WORK/second.log" 2>&1 || fail "$state: the second start failed"
      sleep 1
      keys Up Return
    fi
    wait_until 20 bash -c "! kill -0 $pid" || fail "$state/$ending: the program did not end"
    expect_clean_exit "$pid"
    pid=

    database_text > "$E2E_WORK/plain.txt"
    grep -q "text of case $case_no" "$E2E_WORK/plain.txt" || fail "$state/$ending: the typed text was lost"
    grep -q "xPos=|<|<|<|<|<$x>" "$E2E_WORK/plain.txt" || fail "$state/$ending: the place was lost"
    if [ -n "$title" ]; then
      grep -q "$title" "$E2E_WORK/plain.txt" || fail "$state/$ending: the edited title was lost"
    fi
    echo "$state/$ending: ok"
  done
done
sanitizer_clean "$E2E_WORK/second.log" || fail "sanitizer report in a second start"
echo "exit states: ok"
