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
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"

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

start app --device phone --zoom 2 --prefs "$out/prefs" --library "$library" --cache "$out/cache" --photos-access granted || exit 1
until_state 15 'count=60' || exit 1

# ---- The picker: "Browse…" and GTK's file chooser ----
tap 187.5 487                          # "Photo Library", in the middle of the intro row
until_state 10 'picker=1' 'albums=2' || exit 1
until_idle 5 || exit 1
tap 40 42                              # "Browse…", the left bar button
chooser 'Open Picture' || exit 1
until_state 10 'browsing=1' || exit 1
close_keys Escape "$chooser_wid"
# A click on "Browse…" before the chooser's answer has come back is refused.
until_state 10 'picker=1' 'browsing=0' 'editor=none' || exit 1
until_idle 5 || exit 1
step browse-cancelled || exit 1
# The first chooser's window can stay mapped a moment after its answer came back;
# found again, it would take the keys meant for the second one.
chooser_gone 'Open Picture' || exit 1
tap 40 42
until_state 10 'browsing=1' || exit 1
chooser 'Open Picture' || exit 1
xdotool key --window "$chooser_wid" ctrl+l
# The location entry opens a moment after Ctrl+L and swallows nothing typed
# before; the app has nothing to report on it, so this one wait is fixed.
sleep 0.5
xdotool type --window "$chooser_wid" --delay 20 "$out/elsewhere/far.jpg"
# Return right after the typing can come while the entry still completes the
# path and be lost: press it again until the chooser has answered.
for ((i = 0; i < 5; i++)); do
  close_keys Return "$chooser_wid"
  until_state 2 'editor=30x20' 2>/dev/null && break
done
until_state 10 'editor=30x20' || exit 1
step browsed || exit 1
until_idle 5 || exit 1
tap 33 42                              # the editor's "Cancel"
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

stop
