#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need; with --fuzz also
# clang and its runtime for the fuzz targets (libFuzzer, ASan, UBSan).
# Does nothing (and asks no registry) when all of them are already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 libxxhash-dev libxcb1-dev
  python3
  fonts-liberation2 fonts-dejavu-core
  poppler-utils xvfb xauth x11-apps x11-utils imagemagick xdotool openbox
  zbar-tools
  dbus-bin dbus-daemon at-spi2-core python3-pyatspi
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

# One query for all of them: a start on a machine that has everything waits for nothing.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '/ install ok installed$/ { print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qx -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
