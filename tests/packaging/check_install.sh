#!/usr/bin/env bash
# What `cmake --install` puts in place, checked as a distribution would: the
# menu and autostart entries, the AppStream data, both manual pages and the
# icon's sizes. Any warning of a validator fails.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share
id=com.kestrane.Zarpine
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for f in bin/zarpine bin/zarpine-cli; do
  [ -x "$root/usr/$f" ] || fail "$f is not installed"
done
[ -s "$share/doc/zarpine/zarpine.html" ] || fail "the manual is not installed"

for entry in "$share/applications/$id.desktop" "$share/zarpine/zarpine-autostart.desktop"; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry"
  [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
done
grep -q "^Icon=$id\$" "$share/applications/$id.desktop" || fail "the menu entry names another icon"

appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1)"

for page in zarpine zarpine-cli; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1" 2>&1 >/dev/null) ||
    fail "man $page"
  [ -z "$out" ] || fail "man --warnings $page: $out"
done

[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $png is not ${size}x${size}"
done
[ "$status" = 0 ] && echo "installed files: ok"
exit "$status"
