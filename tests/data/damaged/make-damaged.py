#!/usr/bin/env python3
"""Makes the damaged pictures that tests/fuzz/FuzzCorpus_test.cpp opens: small
pictures of every kind the app opens (JPEG, PNG, WebP, GIF, TIFF, HEIC, AVIF),
each cut short, with bits flipped, and with a header that claims another size.

Run from anywhere: python3 tests/data/damaged/make-damaged.py (needs the vips
command, libvips-tools). The files are committed; running it again gives the
same damage (fixed random seeds) on pictures libvips encodes afresh.

Names: KIND-cut-PERCENT, KIND-flip-N, KIND-lying-WxH (the header claims WxH),
KIND-zero-size (the header claims 0 x 0), KIND-header-only.
"""
import os
import random
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = ["jpg", "png", "webp", "gif", "tif", "heic", "avif"]


def encode(kind, work):
    base = os.path.join(work, "base.v")
    if not os.path.exists(base):
        noise = os.path.join(work, "noise.v")
        grey = os.path.join(work, "grey.v")
        subprocess.run(["vips", "gaussnoise", noise, "40", "30", "--seed", "7"], check=True)
        subprocess.run(["vips", "cast", noise, grey, "uchar"], check=True)
        subprocess.run(["vips", "colourspace", grey, base, "srgb"], check=True)
    out = os.path.join(work, "base." + kind)
    subprocess.run(["vips", "copy", base, out], check=True)
    with open(out, "rb") as f:
        return f.read()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def lying(kind, data, w, h):
    """The picture with its header claiming w x h (checksums kept right)."""
    b = bytearray(data)
    if kind == "jpg":
        i = 2
        while i < len(b) - 9:
            marker = b[i + 1]
            if b[i] == 0xFF and marker in (0xC0, 0xC1, 0xC2):
                struct.pack_into(">HH", b, i + 5, min(h, 65535), min(w, 65535))
                return bytes(b)
            i += 2 + struct.unpack_from(">H", b, i + 2)[0]
        return None
    if kind == "png":
        ihdr = bytearray(b[16:29])
        struct.pack_into(">II", ihdr, 0, w, h)
        return bytes(b[:8]) + png_chunk(b"IHDR", bytes(ihdr)) + bytes(b[33:])
    if kind == "gif":
        struct.pack_into("<HH", b, 6, min(w, 65535), min(h, 65535))
        i = b.find(b"\x2c", 13)
        if i > 0:
            struct.pack_into("<HH", b, i + 5, min(w, 65535), min(h, 65535))
        return bytes(b)
    if kind == "webp":
        i = b.find(b"VP8")
        if i < 0:
            return None
        if b[i + 3:i + 4] == b"L":
            bits = (min(w, 16384) - 1) | ((min(h, 16384) - 1) << 14) | (b[i + 9 + 3] & 0xC0) << 22
            struct.pack_into("<I", b, i + 9, bits & 0xFFFFFFFF)
        elif b[i + 3:i + 4] == b" ":
            struct.pack_into("<HH", b, i + 14, min(w, 16383), min(h, 16383))
        return bytes(b)
    if kind == "tif":
        little = b[:2] == b"II"
        e = "<" if little else ">"
        ifd = struct.unpack_from(e + "I", b, 4)[0]
        n = struct.unpack_from(e + "H", b, ifd)[0]
        for k in range(n):
            at = ifd + 2 + 12 * k
            tag, typ = struct.unpack_from(e + "HH", b, at)
            if tag in (256, 257):
                v = w if tag == 256 else h
                if typ == 3:
                    struct.pack_into(e + "H", b, at + 8, min(v, 65535))
                else:
                    struct.pack_into(e + "I", b, at + 8, v)
        return bytes(b)
    if kind in ("heic", "avif"):
        i = b.find(b"ispe")
        if i < 0:
            return None
        struct.pack_into(">II", b, i + 8, w, h)
        return bytes(b)
    return None


def main():
    for f in os.listdir(HERE):
        if f.split("-")[0] in KINDS:
            os.remove(os.path.join(HERE, f))
    with tempfile.TemporaryDirectory() as work:
        for kind in KINDS:
            try:
                data = encode(kind, work)
            except subprocess.CalledProcessError:
                print("libvips cannot write %s here: left out" % kind)
                continue
            rng = random.Random(kind)
            for percent in (10, 50, 90, 99):
                write("%s-cut-%d.%s" % (kind, percent, kind), data[: len(data) * percent // 100])
            write("%s-header-only.%s" % (kind, kind), data[:64])
            for n in range(4):
                b = bytearray(data)
                for _ in range(1 + n * 3):
                    at = rng.randrange(8, len(b))
                    b[at] ^= 1 << rng.randrange(8)
                write("%s-flip-%d.%s" % (kind, n, kind), bytes(b))
            for w, h in ((16000, 16000), (41, 31), (1, 70000)):
                lie = lying(kind, data, w, h)
                if lie is not None:
                    write("%s-lying-%dx%d.%s" % (kind, w, h, kind), lie)
            zero = lying(kind, data, 0, 0)
            if zero is not None:
                write("%s-zero-size.%s" % (kind, kind), zero)


if __name__ == "__main__":
    main()
