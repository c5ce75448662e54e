#!/usr/bin/env bash
# Installs what is missing, builds Lorvane and runs the whole test suite twice:
# once in a normal build and once under AddressSanitizer + UndefinedBehaviorSanitizer
# with leak checking. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_BUILD_BENCH=OFF >/dev/null
ninja -C build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== sanitizer build and test (ASan + UBSan + LeakSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLV_SANITIZE=ON -DLV_BUILD_BENCH=OFF \
  -DLV_BUILD_DESKTOP=OFF >/dev/null
ninja -C build-asan -j"$jobs"
# Full stacks for every allocation: the system libraries are built without frame
# pointers, and scripts/lsan.supp names the one-time set-up calls deep inside them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure -j"$jobs")
