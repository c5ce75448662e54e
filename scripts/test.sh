#!/usr/bin/env bash
# Installs what is missing, builds Lorvane and runs the whole test suite twice:
# once in a normal build and once under AddressSanitizer + UndefinedBehaviorSanitizer
# with leak checking. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }
report_time() { echo "test.sh: $1 after $(minutes $(($(date +%s) - started)))"; }
# Each stage prints its name when it starts and its time when the next starts.
stage_name=""
stage_started=$started
stage() {
  local now
  now=$(date +%s)
  if [ -n "$stage_name" ]; then echo "test.sh: $stage_name took $(minutes $((now - stage_started)))"; fi
  stage_name=$1
  stage_started=$now
  if [ -n "$stage_name" ]; then echo "== $stage_name"; fi
}
trap 'report_time "stopped (failure in: $stage_name)"' ERR

stage "set-up"
bash scripts/setup.sh

# Compiler cache: objects of unchanged files are reused, also from another
# checkout of the project on this machine (paths are taken relative to the
# folder that holds the checkout).
export CCACHE_BASEDIR
CCACHE_BASEDIR=$(cd .. && pwd)
export CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros

jobs=$(nproc)

stage "build"
# The benchmarks are built too (not run: scripts/bench.sh runs them), so they
# keep compiling as the code under them changes.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_BUILD_BENCH=ON >/dev/null
ninja -C build -j"$jobs"

stage "test"
# The suites that drive a real window under a virtual X display (label xvfb) run
# one at a time after the rest: their pointer and window-activation steps are
# timed by the window system, which a second test loading the cores can upset.
(cd build && ctest --output-on-failure -j"$jobs" -LE xvfb && ctest --output-on-failure -j1 -L xvfb)

stage "static checks"
bash scripts/lint.sh

stage "sanitizer build (ASan + UBSan + LeakSanitizer)"
# The desktop host is in it, with the suites that drive its real window under a
# virtual X display; the tests of real web pages stay out, as WebKit's own
# processes are not built for the sanitizers (LV_WEB_TESTS=OFF).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLV_SANITIZE=ON -DLV_BUILD_BENCH=OFF \
  -DLV_BUILD_DESKTOP=ON -DLV_WEB_TESTS=OFF >/dev/null
ninja -C build-asan -j"$jobs"

stage "sanitizer test"
# Full stacks for every allocation: the system libraries are built without frame
# pointers, and scripts/lsan.supp names the one-time set-up calls deep inside them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitizers name frames through llvm-symbolizer, which also reads the detached
# symbols of the C library and the loader (libc6-dbg): the suppressions match names,
# and without them a frame in the loader is only an address.
export ASAN_SYMBOLIZER_PATH
ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# The window's suites run one at a time after the rest, as in the normal build,
# and without the leak check (tests/e2e/desktop/CMakeLists.txt says why). The
# random user runs here too, for 2.5 minutes (tests/e2e/random_user/).
(cd build-asan && ctest --output-on-failure -j"$jobs" -LE xvfb && ctest --output-on-failure -j1 -L xvfb)

stage ""
trap - ERR
report_time "passed"
