#!/usr/bin/env bash
# Remakes the pictures of the help page (resources/help/pictures/*.jpg) with the
# headless host: scripts/help-pictures/pictures.lvs browses to a sample scene
# served on 127.0.0.1, captures it and takes screenshots along the way. Needs a
# built `lorvane` with the desktop host (for its web engine), python3 and
# xvfb-run (scripts/setup.sh installs them).
#
#   bash scripts/help-pictures.sh [path/to/lorvane]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/src/host/lorvane}
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

python3 -u -m http.server 0 --bind 127.0.0.1 --directory scripts/help-pictures >"$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "help-pictures: the sample server did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi

sed "s/@PORT@/$port/" scripts/help-pictures/pictures.lvs >"$work/pictures.lvs"
mkdir -p resources/help/pictures
WEBKIT_DISABLE_COMPOSITING_MODE=1 GTK_A11Y=none xvfb-run -a -s '-screen 0 1600x1600x24' \
  "$bin" --headless --script "$work/pictures.lvs" --out "$PWD/resources/help/pictures"
rm -rf "$PWD/resources/help/pictures/prefs" "$PWD/resources/help/pictures/library"
echo "help-pictures: wrote $(ls resources/help/pictures | tr '\n' ' ')"
