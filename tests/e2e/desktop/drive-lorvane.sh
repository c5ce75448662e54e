#!/usr/bin/env bash
# Drives the Lorvane app in the desktop window (lorvane_app_desktop) in a
# virtual X display, for the desktop end-to-end test:
#
#   drive-lorvane.sh BIN OUTDIR
#
#  1. named:   a first start with a picture file named on the command line: the
#              photo access question comes first; after "Allow" the picture is
#              in the editor.
#  2. stdin:   the same with the picture on standard input, answered "Don't
#              Allow", then "Ok" on the alert that says so.
#  3. resize:  the window resized to 700 x 600 re-fits the screen (centred); a
#              click at the re-fitted "Allow" answers the question; the zoom is
#              written once the resizing settled.
#  4. restart: the next start opens at the remembered zoom.
#  5. zoom:    --zoom wins over the remembered zoom.
#  6. closing: the window closed (the desktop's SIGTERM, which ends the run as
#              the close button does) while the editor slides away after
#              "Cancel": its exit status goes to OUTDIR/closing.status.
#
# Writes OUTDIR/NAME.out and NAME.err for each start, OUTDIR/geometry-NAME.txt
# (the window's size as xdotool reads it), OUTDIR/resized.png, the window's file
# as the resizing left it (OUTDIR/remembered.conf) and OUTDIR/drive.log. Exits
# non-zero when a step fails.
set -uo pipefail

bin=$1
out=$2
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"
mkdir -p "$out/library"

# start NAME [lorvane options...]: with $stdin_file on standard input when set.
start_lorvane() {
  local name=$1
  shift
  start "$name" --device phone --commands "$out/command" --library "$out/library" --cache "$out/cache" --camera none "$@"
}

asked='alert="“Lorvane” Would Like to Access Your Photos"'
convert -size 60x40 xc:'#22aa44' "$out/picture.png" 2>>"$out/drive.log" || exit 1

start_lorvane named --zoom 1 --prefs "$out/prefs-named" "$out/picture.png" || exit 1
until_state 10 "$asked" 'editor=none' || exit 1
click Allow || exit 1
until_state 10 'editor=60x40' 'alert=""' || exit 1
stop || exit 1

stdin_file="$out/picture.png" start_lorvane stdin --zoom 1 --prefs "$out/prefs-stdin" - || exit 1
until_state 10 "$asked" || exit 1
click "Don't Allow" || exit 1
until_state 10 'alert="Alert"' 'editor=none' || exit 1
click Ok || exit 1
until_state 10 'editor=60x40' 'alert=""' || exit 1
stop || exit 1

start_lorvane resize --zoom 1 --prefs "$out/prefs-size" || exit 1
until_state 10 "$asked" || exit 1
xdotool windowsize "$wid" 700 600
until_state 10 'zoom=0.89955' || exit 1
shoot resized.png
click Allow || exit 1
until_state 10 'alert=""' || exit 1
for ((i = 0; i < 50; i++)); do
  grep -q '^zoom 0.89955$' "$out/prefs-size/desktop-window.conf" 2>/dev/null && break
  sleep 0.1
done
stop || exit 1
cp "$out/prefs-size/desktop-window.conf" "$out/remembered.conf"

start_lorvane restart --prefs "$out/prefs-size" || exit 1
geometry restart
stop || exit 1

start_lorvane zoom --zoom 1.5 --prefs "$out/prefs-size" || exit 1
geometry zoom
stop || exit 1

start_lorvane closing --zoom 1 --prefs "$out/prefs-closing" --photos-access granted "$out/picture.png" || exit 1
until_state 10 'editor=60x40' || exit 1
click Cancel || exit 1
sleep 0.1
stop
echo $? >"$out/closing.status"
