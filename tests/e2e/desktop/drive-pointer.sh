#!/usr/bin/env bash
# Drives lorvane_app_desktop (the real app in the desktop window, the phone at
# zoom 1, whose tool bar holds more tools than it shows) in a virtual X
# display, for the desktop end-to-end test of the pointer: a picture in the
# editor, three wheel steps down over the tool bar scroll it sideways; the
# pointer resting on a tool shows its tooltip, which goes when the pointer
# moves off. Run inside `xvfb-run -a ... dbus-run-session --`.
#
#   drive-pointer.sh BIN OUTDIR
#
# Writes OUTDIR/steps.txt ("STEP: poll line" after each step), before-tip.png
# and tip.png (the window before and with the tooltip), pointer.out,
# pointer.err, drive.log. Exits non-zero when a step fails.
set -uo pipefail

bin=$1
out=$2
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"

# Where a tap reaches the control labelled $1, in screen points ($p: "X,Y"),
# with $zoom and the screen's origin ($ox, $oy) of the poll line after.
locate() {
  wheres=$((wheres + 1))
  send_command where "$1"
  wait_for "$wheres" '^where ' 5 || return 1
  p=$(grep '^where ' "$app_out" | tail -n 1 | sed 's/.* \([-0-9.]*,[-0-9.]*\)$/\1/')
  if [[ $p != *,* ]]; then log "no '$1' to point at"; return 1; fi
  poll || return 1
  zoom=$(field zoom)
  local origin
  origin=$(field origin)
  ox=${origin%,*}
  oy=${origin#*,}
}

convert -size 60x40 xc:'#22aa44' "$out/picture.png" 2>>"$out/drive.log" || exit 1
start pointer --commands "$out/command" --device phone --zoom 1 --prefs "$out/prefs" --library "$out/library" --cache "$out/cache" --camera none \
  --photos-access granted "$out/picture.png" || exit 1
until_state 10 'editor=60x40' || exit 1
until_idle 5 || exit 1
step opened || exit 1

# ---- Wheel: down over the tool bar scrolls it sideways ----
locate Draw || exit 1
xdotool mousemove --window "$wid" $(at "${p%,*}" "${p#*,}")
sleep 0.3
xdotool click --repeat 3 --delay 60 5
until_state 5 'toolbar=120' || exit 1
until_idle 5 || exit 1
step wheeled || exit 1
shoot before-tip.png

# ---- Tooltip: resting on a tool names it; moving off hides it ----
locate Crop || exit 1
xdotool mousemove --window "$wid" $(at "${p%,*}" "${p#*,}")
until_state 5 'tooltip="Crop"' || exit 1
until_idle 5 || exit 1
shoot tip.png
step tooltip || exit 1
xdotool mousemove --window "$wid" $(at 187 300)
until_state 5 'tooltip=""' || exit 1
step moved-off || exit 1

stop
