#!/usr/bin/env bash
# Drives screenshots through the desktop portal in the real window
# (lorvane_app_desktop on the desktop device) in a virtual X display, for the
# desktop end-to-end test:
#
#   drive-screenshot.sh BIN OUTDIR
#
#  1. opened, shot: a stand-in portal (screenshot-portal.py) owns the portal's name on
#               this session bus; Ctrl+Shift+P on the home screen opens its
#               picture (96 x 64) in the editor; Ctrl+S writes the --output file
#               OUTDIR/shot-saved.png without asking; Ctrl+Q then ends the
#               program (status in the step).
#  2. noportal: the stand-in gone, `--screenshot` at start gives the window's
#               alert and a line on standard error.
#
# Records each step's poll line in OUTDIR/steps.txt. Exits non-zero when a step
# fails.
set -uo pipefail

bin=$1
out=$2
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"
mkdir -p "$out/library"

portal_pid=""
stop_portal() { if [ -n "$portal_pid" ]; then kill "$portal_pid" 2>/dev/null; wait "$portal_pid"; portal_pid=""; fi; }
trap 'stop_portal; cleanup' EXIT
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screenshot-portal.py" "$out" >"$out/portal.out" 2>"$out/portal.err" &
portal_pid=$!
for ((i = 0; i < 100 * time_factor; i++)); do
  grep -q '^owned' "$out/portal.out" 2>/dev/null && break
  sleep 0.1
done
grep -q '^owned' "$out/portal.out" || { log "the stand-in portal did not start"; exit 1; }

# Waits until the program ends (up to 10 seconds); its status in $status.
until_ended() {
  local i
  for ((i = 0; i < 100 * time_factor; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$app_pid"
  status=$?
  app_pid=""
  log "app exit status $status"
}

start shot --device desktop --prefs "$out/prefs" --library "$out/library" --cache "$out/cache" --camera none \
  --commands "$out/command" --output "$out/shot-saved.png" || exit 1
until_state 20 'editor=none' 'alert=""' || exit 1
until_idle 10 || exit 1
xdotool key --window "$wid" ctrl+shift+p
until_state 20 'editor=96x64' 'alert=""' || exit 1
until_idle 10 || exit 1
step opened || exit 1
xdotool key --window "$wid" ctrl+s
for ((i = 0; i < 100 * time_factor; i++)); do
  [ -s "$out/shot-saved.png" ] && break
  sleep 0.1
done
sleep 0.3
close_keys ctrl+q
until_ended
echo "shot: status=$status" >>"$out/steps.txt"

stop_portal
start noportal --device desktop --prefs "$out/prefs" --library "$out/library" --cache "$out/cache" --camera none \
  --commands "$out/command" --screenshot || exit 1
until_state 20 "alert=\"We're Sorry\"" 'editor=none' || exit 1
step noportal || exit 1
stop || exit 1
