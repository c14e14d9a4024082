#!/usr/bin/env bash
# Installs what is missing, builds a Release build, installs it for this user
# and starts Zarpine on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARPINE_TESTS=OFF -DZARPINE_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
scripts/install-user.sh build-release

prefix=${ZARPINE_PREFIX:-$HOME/.local}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
There is no display to show Zarpine on (DISPLAY and WAYLAND_DISPLAY are empty).
Start it on a virtual display instead:
  xvfb-run -a $prefix/bin/zarpine
MSG
  exit 1
fi
nohup "$prefix/bin/zarpine" >/dev/null 2>&1 &
echo "Zarpine is running: its icon is in the tray (without a tray, start it again to open its menu)."
