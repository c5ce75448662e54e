#!/usr/bin/env bash
# Drives `lorvane --output` and `--copy-on-close` in a virtual X display, for
# the desktop end-to-end test:
#
#   drive-output.sh BIN OUTDIR LORVANE
#
# BIN (lorvane_app_desktop) tells where things are; LORVANE, the real program,
# then does the same at the same places (a fresh preferences folder each start,
# so every window opens at the same size):
#
#  1. reference: BIN opens OUTDIR/shot.png (160 x 120); the line tool draws
#                across its middle; Ctrl+S writes OUTDIR/reference.png.
#  2. saved:     `lorvane - --output saved.png` with shot.png on standard input,
#                the same line, Ctrl+S, then Ctrl+Q: saved.png, no question
#                asked; the status in saved.status.
#  3. closed:    `lorvane shot.png --output closed.jpg`, the same line, Ctrl+Q:
#                closing writes the JPEG without asking (closed.status).
#  4. piped:     `lorvane - --output -`, the same line, Ctrl+Q: the PNG on
#                standard output (piped.png, piped.status).
#  5. kept:      `lorvane shot.png --copy-on-close`, the same line, Ctrl+Q; once
#                the program has ended, xclip reads the clipboard into
#                kept.png (kept.status).
#  6. untouched: `lorvane shot.png --output untouched.png`, Ctrl+Q at once:
#                nothing written, status 1 (untouched.status).
#
# Exits non-zero when a step cannot be driven.
set -uo pipefail

bin=$1
out=$2
lorvane=$3
. "$(dirname "${BASH_SOURCE[0]}")/drive-common.sh"
mkdir -p "$out/library"
common=(--device desktop --library "$out/library" --camera none)

convert -size 160x120 gradient:'#3070d0-#f0e080' "$out/shot.png" 2>>"$out/drive.log" || exit 1

# 1. Where the line tool's button and the picture lie, and the reference edit.
start reference "${common[@]}" --prefs "$out/prefs-reference" --cache "$out/cache-reference" --commands "$out/command" \
  --output "$out/reference.png" "$out/shot.png" || exit 1
until_state 20 'editor=160x120' 'alert=""' || exit 1
until_idle 10 || exit 1
poll || exit 1
read -r px0 py0 pw ph <<<"$(field picture | tr ',' ' ')"
# A window pixel of the shown picture away from the line: the real program's
# editor shows once it has this colour there.
sample_at=("$(px "$ox" "$(awk -v x="$px0" -v w="$pw" 'BEGIN { print x + w * 0.5 }')")"
  "$(px "$oy" "$(awk -v y="$py0" -v h="$ph" 'BEGIN { print y + h * 0.25 }')")")
sample() {
  timeout 5 import -window "$wid" -crop "1x1+${sample_at[0]}+${sample_at[1]}" txt:- 2>>"$out/drive.log" | tail -n 1
}
shown_colour=$(sample | awk '{ print $3 }')
log "the picture shows $shown_colour at ${sample_at[*]}"
[ -n "$shown_colour" ] || exit 1
click Line || exit 1
line_x=$(px "$ox" "$(grep '^where ' "$app_out" | tail -n 1 | sed 's/.* \([-0-9.]*\),[-0-9.]*$/\1/')")
line_y=$(px "$oy" "$(grep '^where ' "$app_out" | tail -n 1 | sed 's/.* [-0-9.]*,\([-0-9.]*\)$/\1/')")
poll || exit 1
read -r px0 py0 pw ph <<<"$(field picture | tr ',' ' ')"
y=$(awk -v y="$py0" -v h="$ph" 'BEGIN { print y + h * 0.5 }')
x1=$(awk -v x="$px0" -v w="$pw" 'BEGIN { print x + w * 0.1 }')
x2=$(awk -v x="$px0" -v w="$pw" 'BEGIN { print x + w * 0.9 }')
# The drag in window pixels, for the starts of the real program.
drag_window=("$(px "$ox" "$x1")" "$(px "$oy" "$y")" "$(px "$ox" "$x2")" "$(px "$oy" "$y")")
log "line button at $line_x,$line_y; drag ${drag_window[*]}"
drag "$x1" "$y" "$x2" "$y" 10
sleep 0.3
until_idle 5 || exit 1
xdotool key --window "$wid" ctrl+s
for ((i = 0; i < 100 * time_factor; i++)); do
  [ -s "$out/reference.png" ] && break
  sleep 0.1
done
[ -s "$out/reference.png" ] || { log "no reference.png"; exit 1; }
stop || exit 1

# Starts the real program with the given options (standard input from
# $stdin_file when set, standard output to NAME.out), waits for its window and
# for the picture to show where the reference run showed it.
start_real() {
  local name=$1
  shift
  "$lorvane" "${common[@]}" --prefs "$out/prefs-$name" --cache "$out/cache-$name" "$@" <"${stdin_file:-/dev/null}" >"$out/$name.out" \
    2>"$out/$name.err" &
  app_pid=$!
  # This program's own window, never one of a program that is going.
  wid=$(timeout $((20 * time_factor)) xdotool search --sync --onlyvisible --limit 1 --pid "$app_pid" --name '^Lorvane$')
  [ -n "$wid" ] || { log "$name: no window"; return 1; }
  log "$name: window $wid"
  local i
  for ((i = 0; i < 100 * time_factor; i++)); do
    [ "$(sample | awk '{ print $3 }')" = "$shown_colour" ] && break
    kill -0 "$app_pid" 2>/dev/null || { log "$name: the program ended early"; return 1; }
    sleep 0.2
  done
  [ "$(sample | awk '{ print $3 }')" = "$shown_colour" ] || { log "$name: the picture does not show"; return 1; }
  sleep 0.5 # the editor has come to rest
}

# The reference's line, drawn with the line tool where BIN drew it.
draw_line() {
  local args=(mousemove --window "$wid" "$line_x" "$line_y" click 1 sleep 0.6)
  args+=(mousemove --window "$wid" "${drag_window[0]}" "${drag_window[1]}" mousedown 1)
  local i
  for ((i = 1; i <= 10; i++)); do
    args+=(sleep 0.02 mousemove --window "$wid"
      "$(awk -v a="${drag_window[0]}" -v b="${drag_window[2]}" -v i="$i" 'BEGIN { printf "%d", a + (b - a) * i / 10 }')"
      "${drag_window[1]}")
  done
  args+=(sleep 0.02 mouseup 1 sleep 0.5)
  xdotool "${args[@]}"
}

# Closes the window with Ctrl+Q and waits for the end (up to 10 seconds); the
# status goes to NAME.status.
close_real() {
  local name=$1 i try status
  # No window manager gives the new window the keyboard, and a key sent while
  # the focus moves can be lost: Ctrl+Q again when the window stays (closing
  # with these options never asks, so a second press finds nothing to do).
  for ((try = 0; try < 3; try++)); do
    xdotool windowfocus --sync "$wid" 2>>"$out/drive.log"
    close_keys ctrl+q
    for ((i = 0; i < 30 * time_factor; i++)); do
      kill -0 "$app_pid" 2>/dev/null || break 2
      sleep 0.1
    done
    log "$name: Ctrl+Q again"
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    log "$name: still running after Ctrl+Q"
    shoot "$name-stuck.png"
    return 1
  fi
  wait "$app_pid"
  status=$?
  app_pid=""
  echo "$status" >"$out/$name.status"
  log "$name: exit status $status"
}

stdin_file="$out/shot.png" start_real saved - --output "$out/saved.png" || exit 1
draw_line
xdotool windowfocus --sync "$wid" 2>>"$out/drive.log"
xdotool key --window "$wid" ctrl+s
sleep 1
close_real saved || exit 1

start_real closed "$out/shot.png" --output "$out/closed.jpg" || exit 1
draw_line
close_real closed || exit 1

stdin_file="$out/shot.png" start_real piped - --output - || exit 1
draw_line
close_real piped || exit 1
cp "$out/piped.out" "$out/piped.png"

start_real kept "$out/shot.png" --copy-on-close || exit 1
draw_line
close_real kept || exit 1
xclip -selection clipboard -t image/png -o >"$out/kept.png" 2>>"$out/drive.log"

start_real untouched "$out/shot.png" --output "$out/untouched.png" || exit 1
close_real untouched || exit 1
exit 0
