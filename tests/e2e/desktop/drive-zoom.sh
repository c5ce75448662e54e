#!/usr/bin/env bash
# Drives the picture area's zoom in the desktop window (lorvane_app_desktop on
# the desktop device) in a virtual X display, for the desktop end-to-end test:
#
#   drive-zoom.sh BIN OUTDIR
#
#  1. opened:  a 6000 x 3375 checkerboard of 8-pixel cells (OUTDIR/picture.png)
#              in the editor, fitted (OUTDIR/fitted.png).
#  2. wheel:   six Ctrl+wheel steps up over the picture zoom it about the
#              pointer; once the sharp copy for the zoom is shown the window is
#              taken (OUTDIR/zoomed.png).
#  3. reset:   Ctrl+0 goes back to zoom 1 and drops the copy.
#  4. plus:    Ctrl+plus zooms in one step.
#
# Records each step's poll line in OUTDIR/steps.txt. Exits non-zero when a step
# fails.
set -uo pipefail

bin=$1
out=$2
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"
mkdir -p "$out/library"

convert -size 16x16 xc:white -fill black -draw 'rectangle 8,0 15,7' -draw 'rectangle 0,8 7,15' \
  "$out/cell.png" 2>>"$out/drive.log" || exit 1
convert -size 6000x3375 tile:"$out/cell.png" -type TrueColor "$out/picture.png" 2>>"$out/drive.log" || exit 1

start zoom --device desktop --prefs "$out/prefs" --library "$out/library" --cache "$out/cache" --camera none \
  --commands "$out/command" "$out/picture.png" || exit 1
# The desktop device starts with access to the library: no question comes first.
until_state 20 'editor=6000x3375' 'alert=""' || exit 1
until_idle 10 || exit 1
step opened || exit 1
shoot fitted.png

# The pointer a little right of and below the picture's middle.
read -r px py pw ph <<<"$(field picture | tr ',' ' ')"
cx=$(awk -v x="$px" -v w="$pw" 'BEGIN { print x + w * 0.6 }')
cy=$(awk -v y="$py" -v h="$ph" 'BEGIN { print y + h * 0.55 }')
xdotool mousemove --window "$wid" $(at "$cx" "$cy")
sleep 0.3
xdotool keydown ctrl click 4 click 4 click 4 click 4 click 4 click 4 keyup ctrl
for ((i = 0; i < 100; i++)); do
  poll || exit 1
  [ "$(field sharp)" != "0" ] && break
  sleep 0.1
done
until_idle 10 || exit 1
step wheel || exit 1
shoot zoomed.png

xdotool key ctrl+0
until_state 5 'pzoom=1' 'sharp=0' || exit 1
step reset || exit 1

xdotool key ctrl+plus
until_state 5 'pzoom=1.25' || exit 1
step plus || exit 1

stop || exit 1
