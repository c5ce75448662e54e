#!/usr/bin/env bash
# Drives the editor's desktop habits in the real window (lorvane_app_desktop on
# the desktop device) in a virtual X display, for the desktop end-to-end test:
#
#   drive-habits.sh BIN OUTDIR
#
#  1. opened:   a 200 x 150 picture named on the command line opens in the
#               editor at once (no photo access question on the desktop).
#  2. copied:   a line drawn with the line tool, then Ctrl+C: xclip reads the
#               PNG we serve into OUTDIR/copied.png.
#  3. saved:    Ctrl+S asks with GTK's file chooser (a path typed), and writes
#               OUTDIR/kept.png; copied to OUTDIR/first-save.png.
#  4. resaved:  a second line and Ctrl+S again: no chooser, kept.png rewritten
#               (OUTDIR/second-save.png).
#  5. redone:   Ctrl+Z twice, Ctrl+Shift+Z and Ctrl+Y, then Ctrl+S: kept.png
#               again (OUTDIR/redo-save.png).
#  6. asked:    a third line, Ctrl+Q: "Discard changes?"; "Cancel" keeps the
#               window; Ctrl+W asks again and "Discard" ends the program with
#               status 0. No window manager runs: the close comes from the keys.
#
# Records each step's poll line in OUTDIR/steps.txt. Exits non-zero when a step
# fails.
set -uo pipefail

bin=$1
out=$2
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"
mkdir -p "$out/library"

convert -size 200x150 xc:'#2060c0' "$out/picture.png" 2>>"$out/drive.log" || exit 1

start habits --device desktop --prefs "$out/prefs" --library "$out/library" --cache "$out/cache" --camera none \
  --commands "$out/command" "$out/picture.png" || exit 1
until_state 20 'editor=200x150' 'alert=""' || exit 1
until_idle 10 || exit 1
step opened || exit 1

# A line across the shown picture at `share` of its height.
line_across() {
  local share=$1 px py pw ph
  poll || return 1
  read -r px py pw ph <<<"$(field picture | tr ',' ' ')"
  local y x1 x2
  y=$(awk -v y="$py" -v h="$ph" -v s="$share" 'BEGIN { print y + h * s }')
  x1=$(awk -v x="$px" -v w="$pw" 'BEGIN { print x + w * 0.1 }')
  x2=$(awk -v x="$px" -v w="$pw" 'BEGIN { print x + w * 0.9 }')
  drag "$x1" "$y" "$x2" "$y" 10
  sleep 0.3
  until_idle 5
}

# Waits until $1 exists and differs from $2 (when given); up to 15 seconds.
until_written() {
  local file=$1 before=${2:-} i
  for ((i = 0; i < 150 * time_factor; i++)); do
    if [ -s "$file" ] && { [ -z "$before" ] || ! cmp -s "$file" "$before"; }; then
      sleep 0.3 # the rename has landed; let the confirmation show
      return 0
    fi
    sleep 0.1
  done
  log "timed out waiting for $file"
  return 1
}

click Line || exit 1
line_across 0.3 || exit 1
xdotool key --window "$wid" ctrl+c
sleep 0.5
xclip -selection clipboard -t image/png -o >"$out/copied.png" 2>>"$out/drive.log" || exit 1
step copied || exit 1

xdotool key --window "$wid" ctrl+s
chooser 'Save Picture' || exit 1
xdotool key --window "$chooser_wid" ctrl+a
xdotool type --window "$chooser_wid" --delay 20 "$out/kept.png"
for ((i = 0; i < 5; i++)); do
  close_keys Return "$chooser_wid"
  [ -s "$out/kept.png" ] && break
  sleep 1
done
until_written "$out/kept.png" || exit 1
cp "$out/kept.png" "$out/first-save.png"
# Without a window manager the keyboard focus does not come back by itself
# once the chooser has gone: the keys would go nowhere.
chooser_gone 'Save Picture' || exit 1
xdotool windowfocus --sync "$wid" 2>>"$out/drive.log" || true
step saved || exit 1

line_across 0.6 || exit 1
xdotool key --window "$wid" ctrl+s
until_written "$out/kept.png" "$out/first-save.png" || exit 1
cp "$out/kept.png" "$out/second-save.png"
step resaved || exit 1

for k in ctrl+z ctrl+z ctrl+shift+z ctrl+y; do
  xdotool key --window "$wid" "$k"
  sleep 0.3
done
until_idle 5 || exit 1
# Undo took the picture back to the first line, so a save now would show it:
# write the first save's bytes over kept.png to see the next save land.
cp "$out/first-save.png" "$out/kept.png"
xdotool key --window "$wid" ctrl+s
until_written "$out/kept.png" "$out/first-save.png" || exit 1
cp "$out/kept.png" "$out/redo-save.png"
step redone || exit 1

line_across 0.8 || exit 1
xdotool key --window "$wid" ctrl+q
until_state 10 'alert="Discard changes?"' || exit 1
step asked || exit 1
click Cancel || exit 1
until_state 10 'alert=""' 'editor=200x150' || exit 1
close_keys ctrl+w
until_state 10 'alert="Discard changes?"' || exit 1
click Discard || exit 1
for ((i = 0; i < 100 * time_factor; i++)); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$app_pid"
status=$?
app_pid=""
log "app exit status $status"
echo "closed: status=$status" >>"$out/steps.txt"
exit $status
