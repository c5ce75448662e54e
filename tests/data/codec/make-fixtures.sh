#!/usr/bin/env bash
# Makes the small bad-input files the picture codec tests read. The files are
# committed; run this only to make them again (needs the vips command and python3).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A JPEG cut off halfway through its pixel data.
vips gaussnoise "$tmp/noise.v" 48 48 --mean 128 --sigma 40
vips bandjoin "$tmp/noise.v $tmp/noise.v $tmp/noise.v" "$tmp/rgb.v"
vips cast "$tmp/rgb.v" "$tmp/rgb8.v" uchar
vips copy "$tmp/rgb8.v" "$tmp/whole.jpg[Q=90,strip]" --interpretation srgb
size=$(stat -c %s "$tmp/whole.jpg")
head -c $((size / 2)) "$tmp/whole.jpg" > truncated.jpg

# An empty file and a text file, both named like pictures.
: > empty.jpg
printf 'Milk, eggs, bread.\n' > not-a-picture.jpg

python3 - <<'PY'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

signature = b"\x89PNG\r\n\x1a\n"

# A well-formed PNG header declaring 20000 x 20000 pixels (400 million) over a
# few bytes of data: it must be refused before anything is decoded.
header = struct.pack(">IIBBBBB", 20000, 20000, 8, 2, 0, 0, 0)
row = b"\x00" + b"\x00" * 3 * 16
with open("too-large.png", "wb") as f:
    f.write(signature + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row)) + chunk(b"IEND", b""))

# A 16 x 16 PNG whose pixel data is not valid compressed data (the chunk itself
# is intact, so only decoding finds the damage).
header = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)
with open("damaged.png", "wb") as f:
    f.write(signature + chunk(b"IHDR", header) + chunk(b"IDAT", b"\x78\x9c" + b"\xff\x00\x13\x37" * 24) +
            chunk(b"IEND", b""))
PY
ls -l
