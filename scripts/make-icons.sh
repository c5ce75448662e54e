#!/usr/bin/env bash
# Renders the app icon (resources/desktop/io.lorvane.Lorvane.svg) as the PNG
# sizes desktops look for, into resources/desktop/icons/. Run after changing it.
set -euo pipefail
cd "$(dirname "$0")/../resources/desktop"
for size in 16 24 32 48 64 128 256 512; do
  vipsthumbnail io.lorvane.Lorvane.svg --size "${size}x${size}" -o "$PWD/icons/io.lorvane.Lorvane-$size.png"
done
