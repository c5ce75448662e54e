#!/usr/bin/env bash
# Drives the Lorvane app in the desktop window (lorvane_demo_desktop --lorvane)
# in a virtual X display, for the desktop end-to-end test:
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
#
# Writes OUTDIR/NAME.out and NAME.err for each start, OUTDIR/geometry-NAME.txt
# (the window's size as xdotool reads it), OUTDIR/resized.png, the window's file
# as the resizing left it (OUTDIR/remembered.conf) and OUTDIR/drive.log. Exits non-zero when a step fails.
set -uo pipefail

bin=$1
out=$2
mkdir -p "$out/library"
exec 3>"$out/drive.log"
log() { echo "$*" >&3; }

app_pid=""
cleanup() { if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid"; fi; }
trap cleanup EXIT

# Waits until the current start's output has at least $1 lines matching $2 (up
# to $3 seconds).
wait_for() {
  local count=$1 pattern=$2 limit=$3 i
  for ((i = 0; i < limit * 10; i++)); do
    if [ "$(grep -c -- "$pattern" "$app_out" 2>/dev/null)" -ge "$count" ]; then return 0; fi
    if ! kill -0 "$app_pid" 2>/dev/null; then log "the app ended early"; return 1; fi
    sleep 0.1
  done
  log "timed out waiting for $count x '$pattern'"
  return 1
}

# Asks for one more poll line, waits for it and leaves it in $line.
polls=0
line=""
poll() {
  polls=$((polls + 1))
  kill -WINCH "$app_pid"
  wait_for "$polls" '^poll ' 5 || return 1
  line=$(grep '^poll ' "$app_out" | tail -n 1)
}

# Polls until the state holds every given text, for up to $1 seconds.
until_state() {
  local limit=$1 i part held
  shift
  for ((i = 0; i < limit * 10; i++)); do
    poll || return 1
    held=1
    for part in "$@"; do [[ $line == *"$part"* ]] || held=0; done
    [ "$held" -eq 1 ] && return 0
    sleep 0.1
  done
  log "timed out waiting for a state with: $* (last: $line)"
  return 1
}

# Clicks the control labelled $1 where the app says a tap reaches it (once it
# can be tapped: an alert fades in), through the zoom and the screen's place in
# the window of the last poll line.
wheres=0
click() {
  local label=$1 p="" zoom origin i
  for ((i = 0; i < 25; i++)); do
    wheres=$((wheres + 1))
    echo "where $label" >"$out/command"
    kill -HUP "$app_pid"
    wait_for "$wheres" '^where ' 5 || return 1
    p=$(grep '^where ' "$app_out" | tail -n 1 | sed 's/.* \([-0-9.]*,[-0-9.]*\)$/\1/')
    [[ $p == *,* ]] && break
    sleep 0.2
  done
  if [[ $p != *,* ]]; then log "no '$label' to click"; return 1; fi
  poll || return 1
  zoom=$(sed 's/.* zoom=\([0-9.]*\).*/\1/' <<<"$line")
  origin=$(sed 's/.* origin=\([-0-9.]*,[-0-9.]*\).*/\1/' <<<"$line")
  read -r x y < <(awk -v p="$p" -v o="$origin" -v z="$zoom" \
    'BEGIN { split(p, a, ","); split(o, b, ","); printf "%d %d\n", b[1] + a[1] * z, b[2] + a[2] * z }')
  log "click '$label' at $x,$y (screen $p, zoom $zoom, origin $origin)"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  sleep 0.5 # separate clicks, never a double click
}

# start NAME [lorvane options...]: with $stdin_file on standard input when set.
start() {
  local name=$1
  shift
  app_out="$out/$name.out"
  polls=0
  wheres=0
  "$bin" --lorvane --commands "$out/command" --library "$out/library" --cache "$out/cache" --camera none "$@" \
    <"${stdin_file:-/dev/null}" >"$app_out" 2>"$out/$name.err" &
  app_pid=$!
  wait_for 1 '^ready ' 25 || return 1
  wid=$(xdotool search --sync --onlyvisible --limit 1 --name '^Lorvane$')
  log "$name: window $wid"
}

stop() {
  kill -TERM "$app_pid"
  wait "$app_pid"
  local status=$?
  app_pid=""
  log "app exit status $status"
  return $status
}

geometry() { xdotool getwindowgeometry --shell "$wid" >"$out/geometry-$1.txt"; }

asked='Access Your Photos'
convert -size 60x40 xc:'#22aa44' "$out/picture.png" 2>>"$out/drive.log" || exit 1

start named --zoom 1 --prefs "$out/prefs-named" "$out/picture.png" || exit 1
until_state 10 "$asked" 'editor=none' || exit 1
click Allow || exit 1
until_state 10 'editor=60x40' 'alert=""' || exit 1
stop || exit 1

stdin_file="$out/picture.png" start stdin --zoom 1 --prefs "$out/prefs-stdin" - || exit 1
until_state 10 "$asked" || exit 1
click "Don't Allow" || exit 1
until_state 10 'alert="Alert"' 'editor=none' || exit 1
click Ok || exit 1
until_state 10 'editor=60x40' 'alert=""' || exit 1
stop || exit 1

start resize --zoom 1 --prefs "$out/prefs-size" || exit 1
until_state 10 "$asked" || exit 1
xdotool windowsize "$wid" 700 600
until_state 10 'zoom=0.89955' || exit 1
import -window "$wid" "png:$out/resized.png" 2>>"$out/drive.log"
click Allow || exit 1
until_state 10 'alert=""' || exit 1
for ((i = 0; i < 50; i++)); do
  grep -q '^zoom 0.89955$' "$out/prefs-size/desktop-window.conf" 2>/dev/null && break
  sleep 0.1
done
stop || exit 1
cp "$out/prefs-size/desktop-window.conf" "$out/remembered.conf"

start restart --prefs "$out/prefs-size" || exit 1
geometry restart
stop || exit 1

start zoom --zoom 1.5 --prefs "$out/prefs-size" || exit 1
geometry zoom
stop || exit 1
