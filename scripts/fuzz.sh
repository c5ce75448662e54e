#!/usr/bin/env bash
# Builds one libFuzzer target with clang in build-fuzz (AddressSanitizer and
# UndefinedBehaviorSanitizer on, every file instrumented) and runs it.
#
#   bash scripts/fuzz.sh TARGET [SECONDS]     (default 60 seconds)
#   bash scripts/fuzz.sh --list
#
# Targets (their entry functions are in tests/fuzz/FuzzEntries.h):
#   script         script text: words, quoting, numbers, argument counts
#   preferences    a preferences file: loading, every typed getter, writing back
#   keyed-archive  archived values: every set of allowed classes, archiving again
#
# The run starts from the seeds in tests/fuzz/corpus/TARGET and keeps what it
# learns in build-fuzz/corpus/TARGET. An input that crashes or breaks a check is
# written to build-fuzz/findings/TARGET/; once fixed, copy it into
# tests/fuzz/corpus/TARGET/ (a short name saying what it is), where the normal
# suite replays it (tests/fuzz/FuzzCorpus_test.cpp). Not part of CI.
#
# Needs clang and its fuzzer runtime (Debian: clang, libclang-rt-14-dev), which
# it installs when missing, as scripts/setup.sh installs the rest.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(script preferences keyed-archive)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
target=${1:-}
seconds=${2:-60}
if [[ ! " ${targets[*]} " =~ \ ${target}\  ]] || [ -z "$target" ]; then
  echo "usage: bash scripts/fuzz.sh TARGET [SECONDS]; targets: ${targets[*]}" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number, got \"$seconds\"" >&2
  exit 2
fi

runtime_missing() {
  ! command -v clang++ >/dev/null || [ ! -e "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]
}
if runtime_missing; then
  echo "fuzz.sh: installing clang and its fuzzer runtime"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi
bash scripts/setup.sh >/dev/null

export CCACHE_BASEDIR
CCACHE_BASEDIR=$(cd .. && pwd)
export CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_FUZZ=ON \
    -DLV_BUILD_DESKTOP=OFF -DLV_BUILD_BENCH=OFF >/dev/null
fi
ninja -C build-fuzz "fuzz_$target"

corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"
echo "fuzz.sh: $target for $seconds s; corpus $corpus, findings $findings/"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
"build-fuzz/tests/fuzz/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$findings/" -print_final_stats=1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: $target found a fault; its input is in $findings/" >&2
fi
exit "$status"
