#!/usr/bin/python3
"""Writes the artwork whose text is drawn as outlines: resources/artwork/NAME.svg
from scripts/artwork-text/NAME.svg.

Text in an SVG is laid out through Pango each time the picture is drawn, which
costs tens of milliseconds on the first screen (the font set-up, the font files,
the shaping). The pictures under scripts/artwork-text/ keep their text as <text>
elements, easy to edit; this script shapes each one with HarfBuzz (hb-shape, the
shaper Pango uses) in the font file fontconfig picks for it, and replaces it with
one <path> of the glyphs' outlines (fontTools), placed as the text was (x, y as
the baseline, text-anchor, letter-spacing). The outlined files are committed; run
this again after changing a source picture:

    /usr/bin/python3 scripts/outline-artwork-text.py   (Debian's Python, for its fontTools)

Needs python3-fonttools, libharfbuzz-bin (hb-shape) and fontconfig (fc-match).
Handles what our artwork uses: one line per <text>, font-family, font-size,
font-weight, letter-spacing, text-anchor and fill on the element or an enclosing
<g>.
"""

import html
import json
import pathlib
import re
import subprocess
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "scripts" / "artwork-text"
TARGET = ROOT / "resources" / "artwork"

INHERITED = ("font-family", "font-size", "font-weight", "letter-spacing", "text-anchor", "fill")
# CSS weights as fontconfig's weights (as Pango converts them).
FC_WEIGHTS = {100: 0, 200: 40, 300: 50, 400: 80, 500: 100, 600: 180, 700: 200, 800: 205, 900: 210}

TAG = re.compile(r"<(/?)(g|text)\b([^>]*?)(/?)>|</text>", re.S)
ATTR = re.compile(r'([\w:-]+)="([^"]*)"')


def font_file(family_list, weight):
    css = {"normal": 400, "bold": 700}.get(weight, None) or int(weight)
    families = [f.strip().strip("'\"") for f in family_list.split(",")]
    pattern = f"{families[0]}:weight={FC_WEIGHTS[css]}"
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{family[0]}", pattern], check=True, capture_output=True, text=True)
    path, family = out.stdout.splitlines()[:2]
    if family != families[0]:
        sys.exit(f"fc-match gave {family} for {pattern}: install the font the artwork is drawn in")
    return path


_fonts = {}


def load_font(path):
    if path not in _fonts:
        _fonts[path] = TTFont(path)
    return _fonts[path]


def shape(path, text):
    out = subprocess.run(
        ["hb-shape", "--output-format=json", "--no-clusters", path, text], check=True, capture_output=True, text=True
    )
    return json.loads(out.stdout)


def outline(attrs, text):
    path = font_file(attrs.get("font-family", "sans-serif"), attrs.get("font-weight", "normal"))
    font = load_font(path)
    glyphs = font.getGlyphSet()
    scale = float(attrs["font-size"]) / font["head"].unitsPerEm
    spacing = float(attrs.get("letter-spacing", "0"))
    shaped = shape(path, text)
    width = sum(g["ax"] for g in shaped) * scale + spacing * len(shaped)
    x = float(attrs.get("x", "0"))
    y = float(attrs.get("y", "0"))
    anchor = attrs.get("text-anchor", "start")
    if anchor == "middle":
        x -= width / 2
    elif anchor == "end":
        x -= width
    pen = SVGPathPen(glyphs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
    for g in shaped:
        gx = x + g["dx"] * scale
        gy = y - g["dy"] * scale
        glyphs[g["g"]].draw(TransformPen(pen, (scale, 0, 0, -scale, gx, gy)))
        x += g["ax"] * scale + spacing
    return pen.getCommands()


def convert(source):
    out = []
    stack = [{}]
    pos = 0
    text_open = None
    for m in TAG.finditer(source):
        if m.group(0) == "</text>":
            attrs, start, indent = text_open
            content = html.unescape(source[start:m.start()])
            d = outline(attrs, content)
            fill = attrs.get("fill", "#000000")
            label = html.escape(content, quote=True)
            out.append(f'<path aria-label="{label}" fill="{fill}" d="{d}"/>')
            pos = m.end()
            text_open = None
            continue
        closing, name, body, selfclosing = m.groups()
        if name == "g":
            out.append(source[pos:m.end()])
            pos = m.end()
            if closing:
                stack.pop()
            else:
                own = dict(ATTR.findall(body))
                merged = dict(stack[-1])
                merged.update({k: v for k, v in own.items() if k in INHERITED})
                if not selfclosing:
                    stack.append(merged)
                if any(k.startswith("font") or k in ("text-anchor", "letter-spacing") for k in own):
                    # The font attributes go with the text they were for.
                    tag = source[m.start():m.end()]
                    for k in list(own):
                        if k.startswith("font") or k in ("text-anchor", "letter-spacing"):
                            tag = re.sub(r'\s+' + re.escape(k) + r'="[^"]*"', "", tag)
                    out[-1] = out[-1][: len(out[-1]) - (m.end() - m.start())] + tag
        else:  # <text ...>
            out.append(source[pos:m.start()])
            attrs = dict(stack[-1])
            attrs.update(dict(ATTR.findall(body)))
            text_open = (attrs, m.end(), None)
            pos = m.end()
    out.append(source[pos:])
    return "".join(out)


def main():
    for src in sorted(SOURCES.glob("*.svg")):
        result = convert(src.read_text())
        end = result.index(">", result.index("<svg")) + 1
        note = f"\n  <!-- Made from scripts/artwork-text/{src.name} by scripts/outline-artwork-text.py: edit that one. -->"
        result = result[:end] + note + result[end:]
        (TARGET / src.name).write_text(result)
        print(f"{src.name}: text outlined")


if __name__ == "__main__":
    main()
