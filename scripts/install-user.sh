#!/usr/bin/env bash
# Per-user installation of a built tree: `cmake --install` into ~/.local (the
# programs, menu entry, icon, manual pages, AppStream data), then what depends
# on the user: the installation's database path in the user's configuration
# folder and the menu entry's full path.  Usage: scripts/install-user.sh BUILD_DIR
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

# The menu entry starts the program by its full path: ~/.local/bin need not be
# in the session's PATH. An earlier installation's own entry goes.
entry="$prefix/share/applications/com.kestrane.Zarpine.desktop"
sed -i "s|^Exec=zarpine\$|Exec=\"$prefix/bin/zarpine\"|" "$entry"
rm -f "$data/applications/zarpine.desktop"
echo "Installed to $prefix/bin/zarpine"
