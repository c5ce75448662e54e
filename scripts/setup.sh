#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Lorvane needs.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

packages=(
  # build and tests
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy ccache
  # picture layer, text, artwork, preferences
  libcairo2-dev libpango1.0-dev libfontconfig-dev libvips-dev libvips-tools
  librsvg2-dev libplist-dev
  # photo library index
  libsqlite3-dev
  # desktop host and web view
  libgtk-4-dev libwebkitgtk-6.0-dev
  # virtual display and input for end-to-end tests
  xvfb xauth xdotool x11-utils x11-xkb-utils dbus dbus-x11 imagemagick
  # fonts the app's font configuration maps its font names to
  fonts-dejavu-core fonts-courier-prime fonts-beteckna fonts-noto-core
  fonts-inter fonts-lato fonts-quicksand
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
