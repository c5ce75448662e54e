#!/usr/bin/env bash
# The project's static checks: layout (clang-format), includes that run up the
# layers, C handles outside their holders and drawing outside the graphics layer,
# and clang-tidy's bug-finding checks with warnings as errors.
#
#   bash scripts/lint.sh            format, layers, and clang-tidy over the source
#                                   files changed since the commit named in
#                                   .ci/lint-base (from where changes are checked;
#                                   move it on to a commit whose own run of this
#                                   script, or of --all, was clean), or else in
#                                   the last four hours before HEAD, and uncommitted
#                                   ones
#   bash scripts/lint.sh --all      the same with clang-tidy over every source file
#                                   (slow: about half an hour on two cores)
#   bash scripts/lint.sh --since REV   clang-tidy over the files changed since REV
#
# A changed header brings in the source files that include it (up to 40 of
# them; beyond that only the changed files are checked).
#
# clang-tidy needs build/compile_commands.json (made by the normal build).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=recent
rev=""
case "${1:-}" in
  --all) mode=all ;;
  --since) mode=since; rev=${2:?--since needs a revision} ;;
  "") ;;
  *) echo "usage: scripts/lint.sh [--all | --since REV]" >&2; exit 2 ;;
esac

echo "== format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}" 2>/tmp/lorvane-format.$$; then
  grep -E '^[^ ].*(warning|error):' /tmp/lorvane-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  not formatted: /'
  rm -f /tmp/lorvane-format.$$
  echo "lint: run clang-format -i on the files above"
  exit 1
fi
rm -f /tmp/lorvane-format.$$
echo "lint: every file is formatted"

echo "== layers"
bash scripts/check-layers.sh

echo "== handles"
bash scripts/check-handles.sh

echo "== desktop integration files"
appstreamcli validate --no-net resources/desktop/io.lorvane.Lorvane.metainfo.xml
desktop-file-validate resources/desktop/io.lorvane.Lorvane.desktop
echo "lint: the store listing and the launcher entry are valid"

echo "== clang-tidy"
if [ ! -f build/compile_commands.json ]; then
  echo "lint: build/compile_commands.json is missing; build first (scripts/test.sh does)"
  exit 1
fi
# The changed source files and headers since `rev` (committed or not, new ones
# included).
changed_since() {
  { git diff --name-only --diff-filter=d "$1" -- 'src/*.cpp' 'src/*.h'
    git ls-files --others --exclude-standard 'src/*.cpp' 'src/*.h'; } | sort -u
}
case "$mode" in
  all) mapfile -t files < <(git ls-files 'src/*.cpp') ;;
  since) mapfile -t changed < <(changed_since "$rev") ;;
  recent)
    base=""
    if [ -f .ci/lint-base ] && git cat-file -e "$(cat .ci/lint-base)^{commit}" 2>/dev/null; then
      base=$(cat .ci/lint-base)
    else
      head_time=$(git log -1 --format=%ct)
      base=$(git rev-list -1 --before="$((head_time - 4 * 3600))" HEAD || true)
    fi
    if [ -z "$base" ]; then
      mapfile -t files < <(git ls-files 'src/*.cpp')
    else
      mapfile -t changed < <(changed_since "$base")
    fi
    ;;
esac
# A changed header is checked through the source files that include it, up to
# 40 of them; more than that and only the changed source files are checked.
if [ -n "${changed+set}" ]; then
  mapfile -t files < <(printf '%s\n' "${changed[@]}" | grep '\.cpp$' || true)
  mapfile -t headers < <(printf '%s\n' "${changed[@]}" | grep '\.h$' || true)
  includers=()
  for h in "${headers[@]}"; do
    [ -n "$h" ] || continue
    mapfile -t -O "${#includers[@]}" includers < <(git grep -l -F "#include \"${h#src/}\"" -- 'src/*.cpp' || true)
  done
  mapfile -t includers < <(printf '%s\n' "${includers[@]}" | grep . | sort -u | grep -vxF -f <(printf '%s\n' "${files[@]}" | grep . || echo /) || true)
  if [ ${#includers[@]} -le 40 ]; then
    files+=("${includers[@]}")
    [ ${#includers[@]} -eq 0 ] || echo "lint: also the ${#includers[@]} source file(s) that include a changed header"
  else
    echo "lint: ${#includers[@]} source files include a changed header (over 40): the changed files only"
  fi
fi
# Only files the build compiles (a file outside it has no compile command).
checked=()
for f in "${files[@]}"; do
  [ -f "$f" ] && grep -q "\"file\": \"[^\"]*/$f\"" build/compile_commands.json && checked+=("$f")
done
if [ ${#checked[@]} -eq 0 ]; then
  echo "lint: no source file to check with clang-tidy"
  exit 0
fi
echo "lint: clang-tidy over ${#checked[@]} file(s)"
printf '%s\n' "${checked[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p build --quiet --warnings-as-errors='*' 2>/dev/null
echo "lint: clang-tidy found nothing"
