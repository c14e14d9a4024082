#!/usr/bin/env bash
# Installs the Debian packages Zarpine needs. Quiet when everything is there.
#   scripts/install-deps.sh run    what building and running the program needs
#   scripts/install-deps.sh test   that, plus tests, end-to-end tests and fuzzing
set -euo pipefail

profile=${1:-test}

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libqt6svg6-dev libqt6svg6 qt6-multimedia-dev qt6-speech-dev
  libgl-dev libxcb1-dev libxcb-ewmh-dev
  libsodium-dev libasio-dev libjpeg62-turbo-dev
  qt6-qpa-plugins fonts-dejavu-core libcap2-bin xdg-utils
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format-14 libclang-rt-14-dev
  xvfb xauth openbox trayer xdotool x11-utils dbus dbus-x11 imagemagick iproute2 xcompmgr strace
  poppler-utils desktop-file-utils appstream man-db dpkg-dev
)

packages=("${run_packages[@]}")
[ "$profile" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
