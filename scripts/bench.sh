#!/usr/bin/env bash
# Builds the benchmarks in a Release build (build-bench) and runs each of them.
# Each benchmark prints Google Benchmark's table and then its own summary of
# ratios against the plain library work it is measured against.
#
#   scripts/bench.sh                 every bench/*_bench.cpp
#   scripts/bench.sh picture_bench   only the named ones
#
# library_bench makes its library of 2,000 JPEGs (4000 x 3000) once, into
# build-bench/bench (about 2.2 GB, a few minutes); LV_BENCH_LIBRARY_COUNT=N
# makes and measures N pictures instead.
#
# Extra Google Benchmark flags go through BENCH_ARGS, e.g.
#   BENCH_ARGS=--benchmark_repetitions=9 scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
jobs=${JOBS:-2}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_BENCH=ON -DLV_SANITIZE=OFF \
  -DLV_BUILD_DESKTOP=OFF >/dev/null

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for src in bench/*_bench.cpp; do
    names+=("$(basename "$src" .cpp)")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "bench: no benchmarks under bench/"
  exit 0
fi

# The start-up benchmark needs the desktop window: its own build, and a virtual
# display when there is none.
others=()
startup=0
for name in "${names[@]}"; do
  if [ "$name" = startup_bench ]; then startup=1; else others+=("$name"); fi
done

if [ ${#others[@]} -gt 0 ]; then
  ninja -C "$build" -j"$jobs" "${others[@]}"
  for name in "${others[@]}"; do
    echo "== $name"
    # shellcheck disable=SC2086
    "$build/bench/$name" ${BENCH_ARGS:-}
  done
fi

if [ "$startup" -eq 1 ]; then
  cmake -S . -B "$build-desktop" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_BENCH=ON -DLV_SANITIZE=OFF \
    -DLV_BUILD_DESKTOP=ON >/dev/null
  ninja -C "$build-desktop" -j"$jobs" startup_bench
  echo "== startup_bench"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # shellcheck disable=SC2086
    "$build-desktop/bench/startup_bench" ${BENCH_ARGS:-}
  else
    # shellcheck disable=SC2086
    xvfb-run -a -s '-screen 0 1400x1400x24' dbus-run-session -- "$build-desktop/bench/startup_bench" ${BENCH_ARGS:-}
  fi
fi
