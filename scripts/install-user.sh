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

# Notes are received on port 905, below 1024: only a program granted
# cap_net_bind_service may listen there. Without root the program still runs,
# shows that it cannot use the port, and the README says what to do.
if [ "$(id -u)" -eq 0 ] && command -v setcap >/dev/null; then
  setcap cap_net_bind_service=+ep "$prefix/bin/zarpine" || echo "setcap failed: notes cannot be received on port 905" >&2
else
  echo "Not root: to receive notes on port 905 see \"Receiving notes on port 905\" in README.md"
fi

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
