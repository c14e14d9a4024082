# A note linked to a window and carrying an attached file: it hides while the
# window is closed, shows when the window opens, hides again when it closes or
# takes another title, and a double click in its attach panel hands the file
# to the desktop.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

window_title="Zarpine e2e window"
files=$E2E_WORK/files
mkdir -p "$files" "$E2E_WORK/bin"
attached="$files/a plan; 'x' -y.txt"
echo "plan" > "$attached"

# The desktop's opener, standing in for the browser and the office suite.
cat > "$E2E_WORK/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$@" >> "$E2E_WORK/opened.txt"
OPENER
chmod +x "$E2E_WORK/bin/xdg-open"
export PATH=$E2E_WORK/bin:$PATH

xmessage_pid=
stop_all() {
  [ -n "${pid:-}" ] && kill -TERM "$pid" 2>/dev/null || true
  [ -n "$xmessage_pid" ] && kill "$xmessage_pid" 2>/dev/null || true
}
trap stop_all EXIT

start_with_tray
new_note 1 || fail "no new note"
end_program

# The window link first (so the note is attached and starts hidden), then the file.
database_text > "$E2E_WORK/plain.txt"
python3 - "$E2E_WORK/plain.txt" "$window_title" "$attached" <<'PY'
import sys
path, title, attached = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path, 'rb').read()
def attr(name, value):
    return b' ' + name + b'=|<|<|<|<|<' + value + b'>|>|>|>|>|'
def element(fid, kind, name):
    return (b'\r\n<file' + attr(b'fid', fid) + attr(b'type', kind) + attr(b'name', name.encode()) +
            b'>\r\n[]]]]]>>>>>\r\n</file>')
end = b'\r\n[]]]]]>>>>>\r\n</note>'
assert text.count(end) == 1, text.count(end)
text = text.replace(end, element(b'1', b'6', title) + element(b'2', b'0', attached) + end)
text = text.replace(b' isAttachPanel=|<|<|<|<|<0>', b' isAttachPanel=|<|<|<|<|<1>')
open(path, 'wb').write(text)
PY
"$ZARPINE_CLI" encrypt "$E2E_WORK/plain.txt" "$DATA/sticker.dat" || fail "could not edit the database"

# The attach panel: of the note and its panel, the window further down.
panel_window() {
  local w g lowest= lowest_y=-1
  [ "$(count_notes)" -eq 2 ] || return 1
  for w in $(note_windows); do
    g=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$g"
    if [ "$Y" -gt "$lowest_y" ]; then lowest=$w; lowest_y=$Y; fi
  done
  echo "$lowest"
}
no_notes() { [ "$(count_notes)" -eq 0 ]; }
open_window() {
  xmessage -title "$window_title" "linked window" &
  xmessage_pid=$!
}
close_window() {
  kill "$xmessage_pid"
  wait "$xmessage_pid" 2>/dev/null || true
  xmessage_pid=
}

start
sleep 2
no_notes || fail "the linked note shows while its window is closed"
open_window
wait_until 10 has_notes 1 || fail "the note did not show when its window opened"
screenshot attach-window-open
# The keyboard stays with the window the user opened.
sleep 1
[ "$(xdotool getactivewindow 2>/dev/null)" = "$(xdotool search --name "^$window_title\$" | head -n1)" ] ||
  fail "the note took the keyboard from the window it is linked to"
close_window
wait_until 10 no_notes || fail "the note did not hide when its window closed"
open_window
wait_until 10 has_notes 1 || fail "the note did not show when its window opened again"
wait_until 10 panel_window || fail "no attach panel under the note"

# The first row is the attached file: a double click opens it with the desktop.
eval "$(xdotool getwindowgeometry --shell "$(panel_window)")"
xdotool mousemove $((X + 80)) $((Y + 10)) click --repeat 2 --delay 80 1
wait_until 10 test -s "$E2E_WORK/opened.txt" || fail "the attached file was not opened"
python3 - "$E2E_WORK/opened.txt" "$attached" <<'PY' || fail "the desktop was handed another name: $(cat "$E2E_WORK/opened.txt")"
import sys, urllib.parse
arguments = open(sys.argv[1]).read().splitlines()
wanted = sys.argv[2]
assert len(arguments) == 1, arguments
opened = arguments[0]
if opened.startswith('file://'):
    opened = urllib.parse.unquote(opened[len('file://'):])
assert opened == wanted, (opened, wanted)
PY

# A window that takes another title is another window; its old title brings the note back.
rename_window() {
  local w
  w=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1) || return 1
  [ -n "$w" ] && xdotool set_window --name "$2" "$w"
}
rename_window "$window_title" "Zarpine e2e window - renamed" || fail "could not rename the window"
wait_until 10 no_notes || fail "the note did not hide when its window took another title"
rename_window "Zarpine e2e window - renamed" "$window_title" || fail "could not rename the window back"
wait_until 10 has_notes 1 || fail "the note did not show when its window took its title again"

close_window
wait_until 10 no_notes || fail "the note did not hide when its window closed again"
end_program
