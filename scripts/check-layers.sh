#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers,
# bottom to top (a folder may include its own layer and those below it):
#   platform < imaging < base < editor < tools/draw, tools/image < tools/text
#   < tools < settings < sources < app < host
# Two folders on one level (tools/draw and tools/image) may not include each other.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    platform/*) echo 0 ;;
    imaging/*) echo 1 ;;
    base/*) echo 2 ;;
    editor/*) echo 3 ;;
    tools/draw/*|tools/image/*) echo 4 ;;
    tools/text/*) echo 5 ;;
    tools/*) echo 6 ;;
    settings/*) echo 7 ;;
    sources/*) echo 8 ;;
    app/*) echo 9 ;;
    host/*) echo 10 ;;
    *) echo -1 ;;
  esac
}

# The folder that names a layer: "tools/draw" for tools/draw/X.h, "editor" for editor/X.h.
layer() {
  case "$1" in
    tools/*/*) echo "${1%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

bad=0
while IFS= read -r file; do
  from=${file#src/}
  from_rank=$(rank "$from")
  from_layer=$(layer "$from")
  while IFS= read -r inc; do
    to_rank=$(rank "$inc")
    [ "$to_rank" -ge 0 ] || continue
    to_layer=$(layer "$inc")
    if [ "$to_rank" -gt "$from_rank" ] || { [ "$to_rank" -eq "$from_rank" ] && [ "$to_layer" != "$from_layer" ]; }; then
      echo "$file includes \"$inc\", a layer above or beside its own"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | sort)

if [ "$bad" -ne 0 ]; then
  echo "check-layers: includes run up the layers (see ARCHITECTURE.md)"
  exit 1
fi
echo "check-layers: every include points down the layers"
