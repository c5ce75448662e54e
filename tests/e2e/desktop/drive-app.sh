#!/usr/bin/env bash
# Drives lorvane_app_desktop (the real app in the desktop window) in a virtual X
# display like a user, for the desktop end-to-end test of the photo grid and the
# picker. Run inside `xvfb-run -a ... dbus-run-session --`.
#
#   drive-app.sh BIN OUTDIR
#
# Makes a library of 60 small pictures, then: the photo library picker's
# "Browse…" opens GTK's file chooser, Escape closes it (the picker stays), a
# path typed into it opens that picture in the editor; "Cancel" leaves the
# editor for the grid; the mouse wheel scrolls the grid down (the controls slide
# away) and up (they come back); a mouse drag scrolls it; a picture copied into
# the library appears and disappears again when removed.
#
# Waits for what the app reports (its "poll" lines), never for fixed times.
# Writes OUTDIR/steps.txt ("STEP: poll line" after each step), app.out, app.err,
# drive.log. Exits non-zero when the app does not come up or a step fails.
set -uo pipefail

bin=$1
out=$2
mkdir -p "$out"
exec 3>"$out/drive.log"
log() { echo "$*" >&3; }

app_pid=""
cleanup() { if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill -KILL "$app_pid"; fi; }
trap cleanup EXIT

wait_for() {
  local count=$1 pattern=$2 limit=$3 i
  for ((i = 0; i < limit * 10; i++)); do
    if [ "$(grep -c -- "$pattern" "$out/app.out" 2>/dev/null)" -ge "$count" ]; then return 0; fi
    if ! kill -0 "$app_pid" 2>/dev/null; then log "the app ended early"; return 1; fi
    sleep 0.1
  done
  log "timed out waiting for $count x '$pattern'"
  return 1
}

polls=0
line=""
poll() {
  polls=$((polls + 1))
  kill -WINCH "$app_pid"
  wait_for "$polls" '^poll ' 5 || return 1
  line=$(grep '^poll ' "$out/app.out" | tail -n 1)
}

# A field of the last poll line.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$line"; }

# Polls until the state holds every given text, for up to $1 seconds.
until_state() {
  local limit=$1 i part held
  shift
  for ((i = 0; i < limit * 10; i++)); do
    poll || return 1
    held=1
    for part in "$@"; do [[ $line == *" $part "* || $line == *" $part" ]] || held=0; done
    [ "$held" -eq 1 ] && return 0
    sleep 0.1
  done
  log "timed out waiting for a state with: $* (last: $line)"
  return 1
}

# Polls until the numeric field $2 compares with $4 by $3 (an awk operator).
until_number() {
  local limit=$1 name=$2 op=$3 value=$4 i
  for ((i = 0; i < limit * 10; i++)); do
    poll || return 1
    awk -v a="$(field "$name")" -v b="$value" "BEGIN { exit !(a $op b) }" && return 0
    sleep 0.1
  done
  log "timed out waiting for $name $op $value (last: $line)"
  return 1
}

# Polls until the window draws no frame for 0.2 seconds.
until_idle() {
  local limit=$1 i before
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

# Records the state after a step for the test to check.
step() {
  poll || return 1
  echo "$1: $line" >>"$out/steps.txt"
}

zoom=2
px() { awk -v o="$1" -v p="$2" -v z="$zoom" 'BEGIN { printf "%d", o + p * z }'; }
at() { echo "$(px "$ox" "$1") $(px "$oy" "$2")"; }
click() { xdotool mousemove --window "$wid" $(at "$1" "$2") click 1; }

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

# The chooser's window once it shows.
chooser() {
  chooser_wid=$(timeout 15 xdotool search --sync --onlyvisible --limit 1 --name '^Open Picture$')
  log "chooser window $chooser_wid"
  [ -n "$chooser_wid" ] || return 1
  # Without a window manager the activation is refused; the dialog has the focus anyway.
  xdotool windowactivate --sync "$chooser_wid" 2>>"$out/drive.log" || true
}

# ---- The library: 60 pictures, p00 the newest; one more picture elsewhere ----
library=$out/library
mkdir -p "$library" "$out/elsewhere"
convert -size 64x48 xc:'#808080' "$out/grey.jpg" 2>>"$out/drive.log" || exit 1
for ((i = 0; i < 60; i++)); do
  name=$(printf 'p%02d.jpg' "$i")
  cp "$out/grey.jpg" "$library/$name"
  touch -d "@$((2000000 - i * 60))" "$library/$name"
done
convert -size 30x20 xc:'#c06020' "$out/elsewhere/far.jpg" 2>>"$out/drive.log" || exit 1
convert -size 64x48 xc:'#20c060' "$out/new.jpg" 2>>"$out/drive.log" || exit 1

"$bin" --zoom "$zoom" --prefs "$out/prefs" --library "$library" --cache "$out/cache" --photos-access granted \
  >"$out/app.out" 2>"$out/app.err" &
app_pid=$!
wait_for 1 '^ready ' 25 || exit 1
wid=$(xdotool search --sync --onlyvisible --limit 1 --name '^Lorvane$')
read -r ox oy <<<"$(grep -m1 '^ready ' "$out/app.out" | sed 's/.*origin=\([-0-9.]*\),\([-0-9.]*\).*/\1 \2/')"
log "window $wid origin $ox $oy"
until_state 15 'count=60' || exit 1

# ---- The picker: "Browse…" and GTK's file chooser ----
click 187.5 487                        # "Photo Library", in the middle of the intro row
until_state 10 'picker=1' 'albums=2' || exit 1
until_idle 5 || exit 1
click 40 42                            # "Browse…", the left bar button
chooser || exit 1
until_state 10 'browsing=1' || exit 1
xdotool key --window "$chooser_wid" Escape
# A click on "Browse…" before the chooser's answer has come back is refused.
until_state 10 'picker=1' 'browsing=0' 'editor=none' || exit 1
until_idle 5 || exit 1
step browse-cancelled || exit 1
click 40 42
chooser || exit 1
xdotool key --window "$chooser_wid" ctrl+l
# The location entry opens a moment after Ctrl+L and swallows nothing typed
# before; the app has nothing to report on it, so this one wait is fixed.
sleep 0.5
xdotool type --window "$chooser_wid" --delay 20 "$out/elsewhere/far.jpg"
# Return right after the typing can come while the entry still completes the
# path and be lost: press it again until the chooser has answered.
for ((i = 0; i < 5; i++)); do
  xdotool key --window "$chooser_wid" Return 2>>"$out/drive.log"
  until_state 2 'editor=30x20' 2>/dev/null && break
done
until_state 10 'editor=30x20' || exit 1
step browsed || exit 1
until_idle 5 || exit 1
click 33 42                            # the editor's "Cancel"
until_state 5 'editor=none' 'picker=0' || exit 1
until_idle 5 || exit 1
step grid || exit 1

# ---- Wheel: down slides the controls away, up brings them back ----
xdotool mousemove --window "$wid" $(at 187 350)
xdotool click --repeat 5 --delay 60 5
until_state 5 'hidden=1' || exit 1
until_idle 5 || exit 1
step wheel-down || exit 1
sleep 0.4                              # a new run of wheel steps: a new drag
xdotool click 4
until_state 5 'hidden=0' || exit 1
until_idle 5 || exit 1
step wheel-up || exit 1

# ---- Drag: a finger's drag up scrolls the grid on ----
drag 187 550 187 300 10
until_idle 5 || exit 1
step dragged || exit 1

# ---- Library changes while the app runs ----
cp "$out/new.jpg" "$library/new.jpg"
touch -d "@2100000" "$library/new.jpg"
until_state 10 'count=61' 'first=new.jpg' || exit 1
step added || exit 1
rm "$library/new.jpg"
until_state 10 'count=60' 'first=p00.jpg' || exit 1
step removed || exit 1

kill -TERM "$app_pid"
wait "$app_pid"
status=$?
app_pid=""
log "app exit status $status"
exit $status
