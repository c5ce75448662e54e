#!/usr/bin/env bash
# Installs what is missing, builds Lorvane and runs it: the desktop window when a
# display is available, otherwise a sample script in the headless host.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_BUILD_BENCH=OFF >/dev/null
ninja -C build -j"$(nproc)" lorvane

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && build/src/host/lorvane --version >/dev/null 2>&1 \
   && grep -q LV_HAVE_DESKTOP build/build.ninja 2>/dev/null; then
  exec build/src/host/lorvane "$@"
fi

echo "No display (or no desktop window in this build): running a sample script headless."
mkdir -p build/run
cp resources/samples/first-launch.lvs build/run/
build/src/host/lorvane --headless --script build/run/first-launch.lvs --out build/run
echo "Screenshot written to build/run/first-launch.png"
