#!/usr/bin/env bash
# Opening a picture from the command line, against a peer annotation tool
# (Debian's ksnip): the time from the process start to the picture visible on
# the screen, and the process's peak memory, for our window (`lorvane FILE`)
# and for `ksnip FILE` (its command line opens a file in its editor).
#
#   bash bench/peer_bench.sh [RUNS]          RUNS per picture and program (default 7)
#
# Both run under a virtual display (1400 x 1400) with the openbox window
# manager, which shows every window maximised without decorations, so both have
# the same fixed size, the whole screen (a size given to openbox alone does not
# hold: the peer resizes its window once it is mapped). Our window is also told
# that size as its remembered one, so it is laid out once. Each picture (made once by
# bench/peer/make_pictures.py) carries a magenta patch in every corner; a small
# X program (bench/peer/picture_watch.c) starts the program, grabs the root
# window every few milliseconds until the patch shows, waits 2 s more for work
# that follows the first picture (memory), reads VmHWM and ends the program.
# One warm-up start of each program comes first (file cache, first-run
# settings); then the runs take turns: picture by picture, ours then the peer's.
# Prints the medians, the ratios ours/peer, and the machine's load.
#
# Installs what it needs when it is missing (ksnip, openbox, xvfb, the X
# development headers, the vips tools) with apt; not part of set-up or CI.
# LORVANE=PATH uses that program instead of building one (a Release build in
# build-bench-desktop, as scripts/bench.sh makes for the start-up benchmark).
# PEER_WORK=DIR keeps the pictures and settings elsewhere (default
# build-bench/peer).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

runs=${1:-7}
work=${PEER_WORK:-$root/build-bench/peer}
width=1400
height=1400

if [ "${PEER_BENCH_INNER:-}" != 1 ]; then
  need=()
  command -v ksnip >/dev/null || need+=(ksnip)
  command -v openbox >/dev/null || need+=(openbox)
  command -v xvfb-run >/dev/null || need+=(xvfb xauth)
  command -v dbus-run-session >/dev/null || need+=(dbus)
  command -v vips >/dev/null || need+=(libvips-tools)
  command -v cc >/dev/null || need+=(gcc)
  [ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
  if [ ${#need[@]} -gt 0 ]; then
    echo "peer_bench: installing ${need[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
  fi

  if [ -z "${LORVANE:-}" ]; then
    cmake -S . -B build-bench-desktop -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_BENCH=ON -DLV_SANITIZE=OFF \
      -DLV_BUILD_DESKTOP=ON >/dev/null
    ninja -C build-bench-desktop -j"${JOBS:-2}" lorvane
    LORVANE=$root/build-bench-desktop/src/host/lorvane
  fi
  LORVANE=$(realpath "$LORVANE")
  mkdir -p "$work"
  cc -O2 -o "$work/picture_watch" bench/peer/picture_watch.c -lX11
  /usr/bin/python3 bench/peer/make_pictures.py "$work/pictures"

  export PEER_BENCH_INNER=1 LORVANE PEER_WORK="$work"
  exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" dbus-run-session -- bash "$0" "$runs"
fi

# ---- Inside the virtual display ----

# Every window gets the same place and size: the whole screen.
mkdir -p "$work/openbox"
cat >"$work/openbox/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*">
      <decor>no</decor>
      <maximized>yes</maximized>
    </application>
  </applications>
</openbox_config>
EOF
openbox --config-file "$work/openbox/rc.xml" >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# Our settings: a returning user's, the window's size remembered.
ours_prefs=$work/ours/prefs
mkdir -p "$ours_prefs" "$work/ours/library" "$work/ours/cache"
printf 'window %s %s\n' "$width" "$height" >"$ours_prefs/desktop-window.conf"
# The peer's settings stay in a folder of their own.
export XDG_CONFIG_HOME=$work/peer/config XDG_CACHE_HOME=$work/peer/cache XDG_DATA_HOME=$work/peer/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

pictures=(photo-24mp.jpg photo-12mp.jpg photo-12mp-turned.jpg screen-1080p.png)
results=$work/results.txt
: >"$results"

start_one() {  # program picture run
  local program=$1 picture=$2 run=$3 file=$work/pictures/$2 line
  if [ "$program" = ours ]; then
    line=$("$work/picture_watch" --colour FF00FF --timeout 40 -- \
      "$LORVANE" --prefs "$ours_prefs" --library "$work/ours/library" --cache "$work/ours/cache" \
      --camera none "$file" 2>/dev/null || true)
  else
    line=$("$work/picture_watch" --colour FF00FF --timeout 40 -- ksnip "$file" 2>/dev/null || true)
  fi
  echo "$program $picture $run $line" >>"$results"
  printf '  %-5s %-22s run %s: %s\n' "$program" "$picture" "$run" "$line"
}

echo "warm-up"
for picture in "${pictures[@]}"; do
  start_one ours "$picture" 0
  start_one peer "$picture" 0
done
echo "runs"
for run in $(seq "$runs"); do
  for picture in "${pictures[@]}"; do
    start_one ours "$picture" "$run"
    start_one peer "$picture" "$run"
  done
done

/usr/bin/python3 - "$results" "$runs" <<'EOF'
import statistics, sys
rows = {}
failed = 0
for line in open(sys.argv[1]):
    parts = line.split()
    program, picture, run = parts[0], parts[1], int(parts[2])
    if run == 0:
        continue
    fields = dict(p.split("=", 1) for p in parts[3:] if "=" in p)
    if "visible_s" not in fields:
        failed += 1
        continue
    rows.setdefault((picture, program), []).append((float(fields["visible_s"]), int(fields["peak_kb"]) / 1024))
pictures = []
for picture, _ in rows:
    if picture not in pictures:
        pictures.append(picture)
goals = {"photo-24mp.jpg": 1.0, "photo-12mp.jpg": 1.0, "photo-12mp-turned.jpg": 1.0, "screen-1080p.png": 1.3}
print()
print(f"median of {sys.argv[2]} runs each; time from process start to picture visible, peak resident memory")
print(f"{'picture':<22} {'ours s':>7} {'peer s':>7} {'ratio':>6} {'goal':>5}  {'ours MB':>8} {'peer MB':>8} {'ratio':>6}")
for picture in pictures:
    ours = rows.get((picture, "ours"), [])
    peer = rows.get((picture, "peer"), [])
    if not ours or not peer:
        print(f"{picture:<22} missing runs (ours {len(ours)}, peer {len(peer)})")
        continue
    ot = statistics.median(t for t, _ in ours)
    pt = statistics.median(t for t, _ in peer)
    om = statistics.median(m for _, m in ours)
    pm = statistics.median(m for _, m in peer)
    goal = goals.get(picture)
    print(f"{picture:<22} {ot:7.2f} {pt:7.2f} {ot / pt:6.2f} {goal:5.1f}  {om:8.0f} {pm:8.0f} {om / pm:6.2f}")
if failed:
    print(f"{failed} runs failed (see {sys.argv[1]})")
EOF
echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
