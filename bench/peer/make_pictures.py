#!/usr/bin/python3
"""Makes the peer benchmark's pictures in FOLDER (once; existing ones stay):

  photo-24mp.jpg        6000 x 4000 JPEG, quality 90
  photo-12mp.jpg        4000 x 3000 JPEG, quality 90
  photo-12mp-turned.jpg the 12 MP photo stored a quarter turned, EXIF orientation 6
                        (shown upright it is the 12 MP photo)
  screen-1080p.png      1920 x 1080 PNG

Each is smooth colour noise (about as costly to decode as a photo) with a
magenta (FF00FF) patch a sixth of each side in every corner of the upright
picture, so a viewer that shows any corner at any zoom shows the patch.
Uses the vips command-line tools only.
"""
import os
import struct
import subprocess
import sys


def vips(*args):
    subprocess.run(["vips", *[str(a) for a in args]], check=True)


def make_base(folder, width, height, name):
    """The upright picture as a vips file: noise enlarged 4 times, patches in."""
    tmp = os.path.join(folder, "tmp-" + name)
    os.makedirs(tmp, exist_ok=True)
    small_w, small_h = width // 4, height // 4
    bands = []
    for seed, mean in ((1, 120), (2, 140), (3, 100)):
        band = os.path.join(tmp, f"n{seed}.v")
        vips("gaussnoise", band, small_w, small_h, "--mean", mean, "--sigma", 45, "--seed", seed)
        bands.append(band)
    joined = os.path.join(tmp, "joined.v")
    vips("bandjoin", " ".join(bands), joined)
    big = os.path.join(tmp, "big.v")
    vips("resize", joined, big, 4)
    # The resize may land a pixel short or long: cut to the exact size.
    exact = os.path.join(tmp, "exact.v")
    vips("embed", big, exact, 0, 0, width, height, "--extend", "copy")
    current = os.path.join(tmp, "uchar.v")
    vips("cast", exact, current, "uchar")
    pw, ph = width // 6, height // 6
    black = os.path.join(tmp, "black.v")
    vips("black", black, pw, ph, "--bands", 3)
    patch = os.path.join(tmp, "patch.v")
    vips("linear", black, patch, "1 1 1", "255 0 255", "--uchar")
    for i, (x, y) in enumerate(((0, 0), (width - pw, 0), (0, height - ph), (width - pw, height - ph))):
        out = os.path.join(tmp, f"with{i}.v")
        vips("insert", current, patch, out, x, y)
        current = out
    final = os.path.join(tmp, "final.v")
    vips("copy", current, final, "--interpretation", "srgb")
    return tmp, final


def exif_orientation_segment(orientation):
    """An APP1 segment holding only an EXIF orientation tag (little-endian TIFF)."""
    tiff = b"II*\x00" + struct.pack("<I", 8)
    tiff += struct.pack("<H", 1)  # one entry
    tiff += struct.pack("<HHIHH", 0x0112, 3, 1, orientation, 0)
    tiff += struct.pack("<I", 0)  # no next IFD
    body = b"Exif\x00\x00" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def add_orientation(path, orientation):
    data = open(path, "rb").read()
    assert data[:2] == b"\xff\xd8", "not a JPEG"
    with open(path, "wb") as out:
        out.write(data[:2] + exif_orientation_segment(orientation) + data[2:])


def remove_tree(folder):
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    os.rmdir(folder)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    jobs = [
        ("photo-24mp.jpg", 6000, 4000, "jpeg"),
        ("photo-12mp.jpg", 4000, 3000, "jpeg"),
        ("photo-12mp-turned.jpg", 4000, 3000, "turned"),
        ("screen-1080p.png", 1920, 1080, "png"),
    ]
    for name, width, height, kind in jobs:
        target = os.path.join(folder, name)
        if os.path.exists(target):
            continue
        print(f"making {name}", flush=True)
        tmp, final = make_base(folder, width, height, name)
        partial = target + ".part" + (".png" if kind == "png" else ".jpg")
        if kind == "png":
            vips("pngsave", final, partial, "--compression", 6, "--strip")
        elif kind == "jpeg":
            vips("jpegsave", final, partial, "--Q", 90, "--strip")
        else:
            # Stored a quarter turn anticlockwise; orientation 6 turns it back.
            turned = os.path.join(tmp, "turned.v")
            vips("rot", final, turned, "d270")
            vips("jpegsave", turned, partial, "--Q", 90, "--strip")
            add_orientation(partial, 6)
        os.replace(partial, target)
        remove_tree(tmp)


if __name__ == "__main__":
    main()
