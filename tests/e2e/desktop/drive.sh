#!/usr/bin/env bash
# Drives lorvane_demo_desktop in a virtual X display like a user, for the
# desktop end-to-end test. Run inside `xvfb-run -a ... dbus-run-session --`.
#
#   drive.sh BIN OUTDIR URL
#
# The demo screen with a web view showing URL; once the page is there: idling,
# a drag, an Alt+drag, a tap, typing into the text box and the text field,
# turning the device; then copying a picture (read back with xclip), pasting
# one put on the clipboard with xclip, and saving one through the file chooser.
#
# Waits for what it can see (the app's "poll" lines, the window's pixels and
# size) rather than for fixed times.
#
# Writes OUTDIR/app.out (the app's "ready", "state", "poll" and "web" lines),
# OUTDIR/app.err, OUTDIR/drive.log and screenshots of the window as PNG files.
# Exits non-zero when the app does not come up or a step fails.
set -uo pipefail

bin=$1
out=$2
url=$3
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"

# Asks for one more state line (what the test reads) and waits for it.
states=0
state() {
  states=$((states + 1))
  kill -USR2 "$app_pid"
  wait_for "$states" '^state ' 5
}

# Takes web.png until the web view's middle (187.5, 555) shows the page's
# colour, #1e90ff, for up to $1 seconds.
until_page_shown() {
  local limit=$1 i rgb x y
  x=$(px "$ox" 187.5)
  y=$(px "$oy" 555)
  for ((i = 0; i < limit * 10; i++)); do
    shoot web.png
    rgb=$(convert "$out/web.png" -format \
      "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" \
      info: 2>>"$out/drive.log")
    if awk -v c="$rgb" 'BEGIN { split(c, v, " "); exit !(v[1] - 30 <= 6 && 30 - v[1] <= 6 && v[2] - 144 <= 6 && 144 - v[2] <= 6 && v[3] >= 249) }'; then
      return 0
    fi
    sleep 0.1
  done
  log "timed out waiting for the page to show (last colour: $rgb)"
  return 1
}

# Polls the window's size until it lies on its side (the device turned), for up
# to $1 seconds.
until_turned() {
  local limit=$1 i
  for ((i = 0; i < limit * 10; i++)); do
    geometry turned
    (
      . "$out/geometry-turned.txt"
      [ "$WIDTH" -gt "$HEIGHT" ]
    ) && return 0
    sleep 0.1
  done
  log "timed out waiting for the window to turn"
  return 1
}

# Types each argument after the first with its own xdotool call, waiting until
# the app's state shows it in the field named by the first (text or field): a
# letter that is not plain ASCII goes alone, since xdotool types it through a
# level-3 key or a remapped spare key that the app must see before the next one.
type_text() {
  local field=$1 part typed=""
  shift
  for part in "$@"; do
    xdotool type --delay 40 "$part"
    typed+=$part
    until_state 5 "$field=\"$typed\"" || return 1
  done
}

# For typing "ö" through the input method, as a phone keyboard would.
setxkbmap -layout us -variant altgr-intl
start app --device phone --zoom 2 --prefs "$out/prefs" --commands "$out/command" --web "$url" || exit 1
geometry start
# "ü" and "ß" on keys of their own: otherwise xdotool maps a spare key for each
# and maps it back at once, and a busy app may read the key after it was mapped
# back, typing nothing. Made while the app holds the display (the server resets
# its keys when its last client leaves).
xmodmap -e "keycode 230 = udiaeresis Udiaeresis" -e "keycode 248 = ssharp" 2>>"$out/drive.log"
wait_for 1 '^web snapshot' 25 || exit 1
until_page_shown 10 || exit 1
until_idle 5 || exit 1
state || exit 1                        # frames drawn so far
sleep 1                                # the idle second itself: nothing to wait for
state || exit 1                        # idle: no frame more
drag 80 140 100 240 8                  # move the square by (20, 100)
# Alt+drag: two fingers mirrored through the centre spread on the tile.
xdotool keydown alt
drag 200 300 230 290 6
xdotool keyup alt
until_state 5 'square=100,240' || exit 1
tap 275 130                            # the tap counter
until_state 5 'taps=1' || exit 1
tap 180 440                            # the text box takes the keyboard
until_state 5 'focused=1' || exit 1
type_text text 'Hello, w' ö rld || exit 1
xdotool key BackSpace
xdotool key Return
until_state 5 'text="Hello, wörl"' 'returns=1' || exit 1
tap 187 388                            # the text field: up comes the keyboard
until_state 5 'keyboard=1' || exit 1
type_text field Gr ü ß e || exit 1
until_idle 5 || exit 1                 # the keyboard has slid up
state || exit 1
shoot input.png
xdotool key ctrl+Right                 # turn the device: the window turns too
until_turned 5 || exit 1

# "Copy": another program reads the picture from the clipboard as PNG.
send_command copy
wait_for 1 '^copy done' 10 || exit 1
xclip -selection clipboard -t TARGETS -o >"$out/clip-targets.txt" 2>>"$out/drive.log"
xclip -selection clipboard -t image/png -o >"$out/copied.png" 2>>"$out/drive.log" || exit 1

# Escape goes to the editing field first (it ends the editing); then Ctrl+V
# opens a picture another program put on the clipboard: a 40 x 20 JPEG whose
# EXIF orientation turns it upright to 20 x 40.
xdotool key Escape
until_state 5 'focused=0' || exit 1
convert -size 40x20 xc:blue "$out/plain.jpg" 2>>"$out/drive.log"
{ # an EXIF block whose only entry is the orientation 6 (turn right)
  printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08'
  printf '\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$out/plain.jpg"
} >"$out/paste.jpg"
xclip -selection clipboard -t image/jpeg -i "$out/paste.jpg"
# The window learns of the new clipboard owner a moment later: try again.
for ((i = 0; i < 20; i++)); do
  xdotool key ctrl+v
  poll && [ "$(field opened)" != none ] && break
  sleep 0.2
done
until_state 5 'opened=20x40' || exit 1

# "Save to Files": the file chooser opens (GTK's own, no portal here); a name
# ending in .jpg is typed over the suggested one.
send_command save
chooser 'Save Picture' || exit 1
xdotool key --window "$chooser_wid" ctrl+a
xdotool type --window "$chooser_wid" --delay 20 "$out/saved.jpg"
close_keys Return "$chooser_wid"
wait_for 1 '^save ' 15 || exit 1
stop || exit 1
