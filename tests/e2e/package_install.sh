# The Debian package of this build, unpacked into a temporary root as dpkg
# would install it, starts from there: its files are where a desktop looks,
# its library dependencies are computed, and the program runs and ends cleanly.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build=$(cd "$ZARPINE_BIN_DIR/.." && pwd)
(cd "$E2E_WORK" && cpack -G DEB -B "$E2E_WORK/pkg" --config "$build/CPackConfig.cmake") >"$E2E_WORK/cpack.log" 2>&1 ||
  { cat "$E2E_WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$E2E_WORK"/pkg/zarpine_*.deb)
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package names no library it needs"
dpkg-deb -f "$deb" Depends | grep -q 'libcap2-bin' || fail "the package does not need setcap"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q postinst || fail "the package has no post-install step"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q postrm || fail "the package has no post-removal step"

root=$E2E_WORK/root
dpkg -x "$deb" "$root"
for f in bin/zarpine bin/zarpine-cli share/applications/com.kestrane.Zarpine.desktop \
  share/icons/hicolor/scalable/apps/com.kestrane.Zarpine.svg share/icons/hicolor/48x48/apps/com.kestrane.Zarpine.png \
  share/metainfo/com.kestrane.Zarpine.metainfo.xml share/man/man1/zarpine.1 share/man/man1/zarpine-cli.1 \
  share/doc/zarpine/zarpine.html; do
  [ -e "$root/usr/$f" ] || fail "the package lacks /usr/$f"
done

ZARPINE=$root/usr/bin/zarpine
ZARPINE_CLI=$root/usr/bin/zarpine-cli
start_with_tray
new_note 1 || fail "no note from the installed program"
screenshot package_install
end_program
database_text | grep -q '^<note nid=' || fail "the installed program kept no note"
echo "package install: ok"
