#!/usr/bin/env bash
# Per-user installation of a built tree: the program into ~/.local/bin, the
# installation's database path into the user's configuration folder, and a
# menu entry.  Usage: scripts/install-user.sh BUILD_DIR
set -euo pipefail

build=${1:?build folder}
prefix=${ZARPINE_PREFIX:-$HOME/.local}
config=${XDG_CONFIG_HOME:-$HOME/.config}
data=${XDG_DATA_HOME:-$HOME/.local/share}

cmake --install "$build" --prefix "$prefix" >/dev/null

ini="$config/Kestrane/Zarpine.ini"
if ! grep -qi '^Dat Path=' "$ini" 2>/dev/null; then
  mkdir -p "$config/Kestrane"
  printf '[Software\\Kestrane\\Zarpine]\nDat Path=%s\n' "$data/Kestrane/Zrp/sticker.dat" >> "$ini"
fi

mkdir -p "$data/applications"
cat > "$data/applications/zarpine.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Zarpine
Comment=Sticky notes in the tray
Exec="$prefix/bin/zarpine"
Icon=zarpine
Categories=Utility;
DESKTOP
echo "Installed to $prefix/bin/zarpine"
