#!/usr/bin/env python3
"""Writes the fifty number markers, resources/artwork/1.svg … 50.svg.

A marker is a red disc inside a white ring and a thin dark rim, with its number
in white strokes: the ring and the rim keep it apart from a photo of any colour,
light or dark, and the strokes stay readable at 35 points. The digits are drawn
here as stroked outlines on a 10 × 16 grid, so the markers need no font.

The files are committed; run this only to make them again.
"""

import pathlib

# Each digit's outline on a 10 x 16 grid (x to the right, y down).
DIGITS = {
    "0": "M5 0C8.5 0 10 3.5 10 8C10 12.5 8.5 16 5 16C1.5 16 0 12.5 0 8C0 3.5 1.5 0 5 0Z",
    "1": "M2.2 3.2L6.2 0V16",
    "2": "M0.6 4C0.6 1.5 2.6 0 5 0C7.5 0 9.4 1.6 9.4 4.1C9.4 6.9 7.1 8.7 4.6 11L0.2 15.9H9.8",
    "3": "M0.6 2C1.6 0.6 3.1 0 5 0C7.8 0 9.5 1.6 9.5 4C9.5 6.3 7.6 7.6 4.5 7.6"
         "C8 7.6 10 9.2 10 11.8C10 14.4 7.8 16 5 16C2.8 16 1.2 15.2 0 13.8",
    "4": "M7.4 16V0L0 11H10",
    "5": "M9 0H1.6L0.9 7C2 6.2 3.4 5.8 5 5.8C8 5.8 10 7.8 10 10.8C10 14 7.8 16 4.8 16C2.8 16 1.2 15.2 0 14",
    "6": "M8.8 1C7.8 0.3 6.6 0 5.4 0C2 0 0 3.4 0 8.5C0 13.2 1.9 16 5 16C8 16 10 13.8 10 10.8"
         "C10 7.8 8 5.8 5.2 5.8C2.8 5.8 0.8 7.2 0 9.5",
    "7": "M0 0H10L3.6 16",
    "8": "M5 7.4C2.4 7.4 0.7 6 0.7 3.7C0.7 1.4 2.6 0 5 0C7.4 0 9.3 1.4 9.3 3.7C9.3 6 7.6 7.4 5 7.4"
         "C2 7.4 0 9.1 0 11.7C0 14.3 2.1 16 5 16C7.9 16 10 14.3 10 11.7C10 9.1 8 7.4 5 7.4Z",
    "9": "M1.2 15C2.2 15.7 3.4 16 4.6 16C8 16 10 12.6 10 7.5C10 2.8 8.1 0 5 0C2 0 0 2.2 0 5.2"
         "C0 8.2 2 10.2 4.8 10.2C7.2 10.2 9.2 8.8 10 6.5",
}

# Where each digit's strokes lie across the grid, for spacing and centring; the
# rest span it all.
INK = {"1": (2.2, 6.2)}

SIZE = 44  # points: the iPad's marker; the phone shows it at 35
CENTRE = SIZE / 2
DIGIT_GAP = 3.6  # grid units between the strokes of two digits
STROKE = 3.0  # points


def number_group(text):
    """The digits of `text`, centred on the disc, as one stroked group."""
    height = 18.0 if len(text) == 1 else 15.0  # points
    scale = height / 16
    paths = []
    x = 0.0
    for digit in text:
        ink_left, ink_right = INK.get(digit, (0.0, 10.0))
        dx = x - ink_left
        paths.append(f'    <path transform="translate({dx:g} 0)" d="{DIGITS[digit]}"/>')
        x += ink_right - ink_left + DIGIT_GAP
    width = x - DIGIT_GAP
    left = CENTRE - width * scale / 2
    top = CENTRE - height / 2
    return (
        f'  <g transform="translate({left:.3f} {top:.3f}) scale({scale:.4f})" fill="none" stroke="#ffffff" '
        f'stroke-width="{STROKE / scale:.3f}" stroke-linecap="round" stroke-linejoin="round">\n'
        + "\n".join(paths)
        + "\n  </g>"
    )


def marker(n):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
        f"  <!-- Number marker {n}: made by scripts/make-number-markers.py. -->\n"
        f'  <circle cx="{CENTRE:g}" cy="{CENTRE:g}" r="21.5" fill="#1c1c1c"/>\n'
        f'  <circle cx="{CENTRE:g}" cy="{CENTRE:g}" r="20.5" fill="#ffffff"/>\n'
        f'  <circle cx="{CENTRE:g}" cy="{CENTRE:g}" r="17.5" fill="#d62b20"/>\n'
        f"{number_group(str(n))}\n"
        "</svg>\n"
    )


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "artwork"
    for n in range(1, 51):
        (out / f"{n}.svg").write_text(marker(n))


if __name__ == "__main__":
    main()
