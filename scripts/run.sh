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

echo "No display (or no desktop window in this build): running the sample script"
echo "resources/samples/first-launch.lvs in the headless host (no window; a virtual screen)."
rm -rf build/run
mkdir -p build/run
cp resources/samples/first-launch.lvs build/run/
echo "It launches Lorvane on fresh preferences and lists what the app stored at its first launch:"
build/src/host/lorvane --headless --script build/run/first-launch.lvs --out build/run | sed 's/^/    /'
echo "Then it took a screenshot of the home screen: $PWD/build/run/first-launch.png"
echo "Scripts of your own: see \"Scripts\" in README.md (lorvane --headless --script FILE)."
