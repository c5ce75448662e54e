# shellcheck shell=bash
# The helpers of the desktop drivers (drive.sh, drive-app.sh, drive-lorvane.sh),
# sourced once they have set $bin (the program to start) and $out (the folder
# for what they write). Run inside `xvfb-run -a ... dbus-run-session --`.
#
# The programs print "ready origin=X,Y zoom=Z" once the window shows, one
# "poll ..." line of key=value words for each SIGWINCH, and with `--commands
# FILE` answer the words in FILE on SIGHUP. The helpers wait for what the app
# reports, not for fixed times.
#
# Writes $out/drive.log, and for each start NAME the program's NAME.out and
# NAME.err. The drivers run under `set -uo pipefail`.

mkdir -p "$out"
exec 3>"$out/drive.log"
log() { echo "$*" >&3; }

app_pid=""
app_out="$out/app.out"
cleanup() { if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid"; fi; }
trap cleanup EXIT

# Every time limit below is multiplied by $LV_DRIVE_TIME_FACTOR (1 unless set):
# a build under the sanitizers answers several times more slowly.
time_factor=${LV_DRIVE_TIME_FACTOR:-1}
# Waits until the current start's output has at least $1 lines matching $2 (up
# to $3 seconds).
wait_for() {
  local count=$1 pattern=$2 limit=$(($3 * time_factor)) i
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

# A field of the last poll line (up to its first space).
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$line"; }

# Polls until the line holds each given key=value word whole (for instance
# 'taps=1', 'text="a b"'), for up to $1 seconds.
until_state() {
  local limit=$(($1 * time_factor)) i part held
  shift
  for ((i = 0; i < limit * 10; i++)); do
    poll || return 1
    held=1
    for part in "$@"; do [[ "$line " == *" $part "* ]] || held=0; done
    [ "$held" -eq 1 ] && return 0
    sleep 0.1
  done
  log "timed out waiting for a state with: $* (last: $line)"
  return 1
}

# Polls until the window draws no frame for 0.2 seconds (animations over), for
# up to $1 seconds.
until_idle() {
  local limit=$(($1 * time_factor)) i before
  for ((i = 0; i < limit * 5; i++)); do
    poll || return 1
    before=$(field frames)
    sleep 0.2
    poll || return 1
    [ "$(field frames)" = "$before" ] && return 0
  done
  log "timed out waiting for the window to stop drawing"
  return 1
}

# Records the state after a step for the test to check: "NAME: poll line" in
# $out/steps.txt.
step() {
  poll || return 1
  echo "$1: $line" >>"$out/steps.txt"
}

# Window pixels of a screen point: the screen lies at ($ox, $oy) in the window,
# $zoom window pixels to a point (as the ready line said, or the last click).
px() { awk -v o="$1" -v p="$2" -v z="$zoom" 'BEGIN { printf "%d", o + p * z }'; }
at() { echo "$(px "$ox" "$1") $(px "$oy" "$2")"; }

# A mouse click at the screen point ($1, $2).
tap() { xdotool mousemove --window "$wid" $(at "$1" "$2") click 1; }

# A drag of $5 pointer moves from ($1, $2) to ($3, $4), in screen points.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 steps=$5 i args=()
  args+=(mousemove --window "$wid" $(at "$x1" "$y1") mousedown 1)
  for ((i = 1; i <= steps; i++)); do
    local x y
    x=$(awk -v a="$x1" -v b="$x2" -v i="$i" -v n="$steps" 'BEGIN { print a + (b - a) * i / n }')
    y=$(awk -v a="$y1" -v b="$y2" -v i="$i" -v n="$steps" 'BEGIN { print a + (b - a) * i / n }')
    args+=(sleep 0.02 mousemove --window "$wid" $(at "$x" "$y"))
  done
  args+=(sleep 0.02 mouseup 1)
  xdotool "${args[@]}"
}

# Gives the program the words in $@ through its --commands file.
send_command() {
  echo "$*" >"$out/command"
  kill -HUP "$app_pid"
}

# Clicks the control labelled $1 where the app says a tap reaches it (once it
# can be tapped: an alert fades in), through the zoom and the screen's place in
# the window of the poll line after.
wheres=0
click() {
  local label=$1 p="" i origin
  for ((i = 0; i < 25; i++)); do
    wheres=$((wheres + 1))
    send_command where "$label"
    wait_for "$wheres" '^where ' 5 || return 1
    p=$(grep '^where ' "$app_out" | tail -n 1 | sed 's/.* \([-0-9.]*,[-0-9.]*\)$/\1/')
    [[ $p == *,* ]] && break
    sleep 0.2
  done
  if [[ $p != *,* ]]; then log "no '$label' to click"; return 1; fi
  poll || return 1
  zoom=$(field zoom)
  origin=$(field origin)
  ox=${origin%,*}
  oy=${origin#*,}
  log "click '$label' at $(at "${p%,*}" "${p#*,}") (screen $p, zoom $zoom, origin $origin)"
  tap "${p%,*}" "${p#*,}"
  sleep 0.5 # separate clicks, never a double click
}

# The file chooser titled $1 once it shows, in $chooser_wid.
chooser() {
  chooser_wid=$(timeout $((15 * time_factor)) xdotool search --sync --onlyvisible --limit 1 --name "^$1\$")
  log "chooser window $chooser_wid"
  if [ -z "$chooser_wid" ]; then
    xwininfo -root -tree 2>&1 | grep -v '(has no name)' >>"$out/drive.log"
    return 1
  fi
  # Without a window manager the activation is refused; the dialog has the focus anyway.
  xdotool windowactivate --sync "$chooser_wid" 2>>"$out/drive.log" || true
}

# Waits until no file chooser titled $1 shows any more.
chooser_gone() {
  local i
  for ((i = 0; i < 50 * time_factor; i++)); do
    xdotool search --onlyvisible --limit 1 --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  log "the chooser \"$1\" still shows"
  return 1
}

# start NAME [options...]: starts $bin with the options (standard input from
# $stdin_file when set), its output in NAME.out and NAME.err, and waits for the
# window ($wid) and where the screen lies in it.
start() {
  local name=$1
  shift
  app_out="$out/$name.out"
  polls=0
  wheres=0
  "$bin" "$@" <"${stdin_file:-/dev/null}" >"$app_out" 2>"$out/$name.err" &
  app_pid=$!
  wait_for 1 '^ready ' 25 || return 1
  wid=$(xdotool search --sync --onlyvisible --limit 1 --name '^Lorvane$')
  read -r ox oy zoom <<<"$(sed -n 's/^ready origin=\([-0-9.]*\),\([-0-9.]*\) zoom=\([0-9.]*\).*/\1 \2 \3/p' "$app_out")"
  log "$name: window $wid origin $ox,$oy zoom $zoom"
}

# Presses keys that close a window (the app's unless a second word names
# another), such as ctrl+q or Escape in a chooser. The window can be gone
# before xdotool lets the keys go; xdotool then stops on the X error with the
# keys still held in the X server, where they repeat into the next window (a
# second chooser, the next start) and close it too. So they are let go again.
close_keys() {
  xdotool key --window "${2:-$wid}" "$1" 2>>"$out/drive.log"
  xdotool keyup "$1" 2>>"$out/drive.log"
}

# Ends the program as the desktop would; its exit status.
stop() {
  kill -TERM "$app_pid"
  wait "$app_pid"
  local status=$?
  app_pid=""
  log "app exit status $status"
  return $status
}

# The window as a PNG file $out/$1.
shoot() { import -window "$wid" "png:$out/$1" 2>>"$out/drive.log"; }

# The window's size as xdotool reads it, in $out/geometry-$1.txt.
geometry() { xdotool getwindowgeometry --shell "$wid" >"$out/geometry-$1.txt"; }
