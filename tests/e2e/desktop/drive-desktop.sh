#!/usr/bin/env bash
# Drives the Lorvane app as a desktop application (the desktop device, the
# default: the window is the screen) in a virtual X display, for the desktop
# end-to-end test:
#
#   drive-desktop.sh BIN OUTDIR
#
#  1. first:   a first start with a 1920 x 1080 picture: the window opens at the
#              size fitted to the 1400 x 1400 display (1304 x 900 points), the
#              picture fitted into the editor (first.png).
#  2. resized: the window resized to 1000 x 700 lays the editor out again
#              (resized.png); Ctrl+Right turns nothing.
#  3. typing:  the text tool's field takes typing from the physical keyboard with
#              no keys drawn; "Done" and "Apply" burn the text in (typed.png).
#  4. restart: the next start opens at the size the window was left at.
#
# Writes OUTDIR/NAME.out and NAME.err for each start, OUTDIR/geometry-NAME.txt,
# the screenshots, OUTDIR/steps.txt and OUTDIR/drive.log. Exits non-zero when a
# step fails.
set -uo pipefail

bin=$1
out=$2
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"
mkdir -p "$out/library"

start_desktop() {
  local name=$1
  shift
  start "$name" --commands "$out/command" --library "$out/library" --cache "$out/cache" --camera none \
    --photos-access granted --prefs "$out/prefs" "$@"
}

convert -size 1920x1080 xc:'#2266cc' "$out/picture.png" 2>>"$out/drive.log" || exit 1

start_desktop first "$out/picture.png" || exit 1
until_state 10 'editor=1920x1080' 'screen=1304x900' || exit 1
until_idle 10 || exit 1
geometry first
step first || exit 1
shoot first.png

xdotool windowsize "$wid" 1000 700
until_state 10 'screen=1000x700' || exit 1
until_idle 10 || exit 1
geometry resized
step resized || exit 1
shoot resized.png
xdotool key --window "$wid" ctrl+Right
until_idle 5 || exit 1
step ctrl-right || exit 1

click Text || exit 1
until_state 10 'keys=0' || exit 1
for part in H i; do
  xdotool type --delay 40 "$part"
done
until_state 5 'field="Hi"' || exit 1
step typing || exit 1
click Done || exit 1
click Apply || exit 1
until_idle 10 || exit 1
step applied || exit 1
shoot typed.png
stop || exit 1

start_desktop restart || exit 1
until_state 10 'screen=1000x700' || exit 1
geometry restart
stop || exit 1
