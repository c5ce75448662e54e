#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers,
# bottom to top (a folder may include its own layer and those below it):
#   the platform's: platform/core < platform/geometry < platform/runtime
#     < platform/graphics < platform/ui < platform/services < platform/screens
#   then the app's: imaging < base < editor < tools/draw, tools/image < tools/text
#     < tools < settings < sources < app < host
# A platform folder's subfolders belong to it (platform/graphics/backend is
# graphics). Two folders on one level (tools/draw and tools/image) may not include
# each other, and every file of the platform lies in one of its layers.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    platform/core/*) echo 0 ;;
    platform/geometry/*) echo 1 ;;
    platform/runtime/*) echo 2 ;;
    platform/graphics/*) echo 3 ;;
    platform/ui/*) echo 4 ;;
    platform/services/*) echo 5 ;;
    platform/screens/*) echo 6 ;;
    platform/*) echo -2 ;;
    imaging/*) echo 7 ;;
    base/*) echo 8 ;;
    editor/*) echo 9 ;;
    tools/draw/*|tools/image/*) echo 10 ;;
    tools/text/*) echo 11 ;;
    tools/*) echo 12 ;;
    settings/*) echo 13 ;;
    sources/*) echo 14 ;;
    app/*) echo 15 ;;
    host/*) echo 16 ;;
    *) echo -1 ;;
  esac
}

# The folder that names a layer: "tools/draw" for tools/draw/X.h, "editor" for
# editor/X.h, "platform/graphics" for platform/graphics/backend/X.h.
layer() {
  case "$1" in
    platform/*/*)
      local rest=${1#platform/}
      echo "platform/${rest%%/*}"
      ;;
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
  if [ "$from_rank" -eq -2 ]; then
    echo "$file lies in no layer of the platform"
    bad=1
    continue
  fi
  while IFS= read -r inc; do
    to_rank=$(rank "$inc")
    if [ "$to_rank" -eq -2 ]; then
      echo "$file includes \"$inc\", which lies in no layer of the platform"
      bad=1
      continue
    fi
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
