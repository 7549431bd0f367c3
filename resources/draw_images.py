#!/usr/bin/env python3
"""Draws the program's icon and button glyphs and writes them as small indexed-colour PNGs.

Every image is drawn from geometry in a design grid and sampled at 1x and at 2x, so the
high-density twin shows the same picture with finer edges. Each glyph also gets a greyed twin
for a disabled button. Run it after changing a design and commit the PNGs it writes:

    python3 resources/draw_images.py [--out DIR]
"""

import argparse
import pathlib
import sys

# Running from the source tree must leave no compiled files behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from drawing import palette, png  # noqa: E402
from drawing.render import Layer, disabled, disabled_colours, render, rgb  # noqa: E402
from drawing.shapes import (  # noqa: E402
    arc_points, circle, polygon, rect, rounded_rect, stroke, union)

ICON_UNITS = 32
GLYPH_UNITS = 18


def question_mark(cx, top, height, width):
    """A question mark as one shape drawn with a round pen of the given width: a hook over
    about two thirds of the height, a short upright stem, a gap and a dot."""
    half = width / 2
    dot_radius = width * 0.6
    dot_y = top + height - dot_radius
    stem_bottom = dot_y - dot_radius - width * 0.7 - half
    outer = height * 0.31
    radius = outer - half
    hook_y = top + outer
    hook = arc_points(cx, hook_y, radius, 192, 400)
    neck = (cx, hook_y + radius + half * 0.35)
    pen = stroke(hook + [neck, (cx, max(stem_bottom, neck[1]))], width)
    return union(pen, circle(cx, dot_y, dot_radius))


def main_icon():
    """An ivory die showing five, with a red question mark in place of the middle pip."""
    ivory, shade, edge = rgb("#fffaea"), rgb("#e6dcc2"), rgb("#4a4036")
    pip, mark = rgb("#23201d"), rgb("#c8261e")
    pips = [circle(x, y, 2.75) for x in (7.9, 22.1) for y in (7.9, 22.1)]
    return [
        Layer(rounded_rect(3.0, 3.0, 31.0, 31.0, 6.5), rgb("#000000", 72)),
        Layer(rounded_rect(1.0, 1.0, 29.0, 29.0, 6.5), shade, edge, 1.4),
        Layer(rounded_rect(2.4, 2.4, 27.5, 27.5, 5.3), ivory),
        *[Layer(p, pip) for p in pips],
        Layer(question_mark(15.0, 7.6, 15.0, 3.2), mark),
    ]


def ok_glyph():
    """A green tick."""
    green, dark = rgb("#35b535"), rgb("#0b6a12")
    tick = polygon([(1.8, 9.6), (4.6, 7.2), (7.4, 10.2), (14.0, 2.6), (16.6, 5.0), (7.5, 15.6)])
    return [Layer(tick, green, dark, 1.0)]


def help_glyph():
    """A blue-green question mark."""
    teal, dark = rgb("#1fa6a0"), rgb("#0a5956")
    return [Layer(question_mark(9.0, 1.0, 16.0, 4.0), teal, dark, 1.0)]


def close_glyph():
    """An open door with daylight in the doorway and a green arrow leading out."""
    frame, daylight = rgb("#5e3a1c"), rgb("#fbf1c4")
    leaf, knob = rgb("#b06f34"), rgb("#f0c12c")
    green, dark_green = rgb("#35b535"), rgb("#0b6a12")
    arrow = polygon([(7.0, 8.0), (12.0, 8.0), (12.0, 4.5), (17.2, 9.5), (12.0, 14.5), (12.0, 11.0),
                     (7.0, 11.0)])
    return [
        Layer(rect(1.0, 1.0, 11.0, 17.0), frame),
        Layer(rect(2.0, 2.0, 10.0, 17.0), daylight),
        Layer(polygon([(2.0, 2.0), (6.5, 3.5), (6.5, 16.0), (2.0, 17.0)]), leaf, frame, 1.0),
        Layer(circle(5.5, 10.0, 0.75), knob),
        Layer(arrow, green, dark_green, 1.0),
    ]


ICON = ("icons/MAINICON", ICON_UNITS, main_icon)
GLYPHS = [
    ("glyphs/BBOK", GLYPH_UNITS, ok_glyph),
    ("glyphs/BBHELP", GLYPH_UNITS, help_glyph),
    ("glyphs/BBCLOSE", GLYPH_UNITS, close_glyph),
]


def solid_colours(layers):
    """The opaque colours the design paints with; the palette keeps them exact."""
    colours = [layer.fill for layer in layers]
    colours += [layer.outline for layer in layers if layer.outline]
    return [c for c in colours if c[3] == 255]


def images():
    """Every image as (relative path, PNG bytes)."""
    out = []
    for name, units, design in [ICON] + GLYPHS:
        is_glyph = name.startswith("glyphs/")
        layers = design()
        keep = solid_colours(layers)
        for suffix, scale in (("", 1), ("@2x", 2)):
            picture = render(layers, units, units * scale)
            out.append((f"{name}{suffix}.png", png.encode(*palette.quantise(picture, keep))))
            if is_glyph:
                greyed = disabled(picture, units)
                grey_keep = disabled_colours(keep)
                out.append((f"{name}-disabled{suffix}.png",
                            png.encode(*palette.quantise(greyed, grey_keep))))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent,
                        help="folder that receives icons/ and glyphs/ (default: this script's)")
    args = parser.parse_args()
    for relative, data in images():
        target = args.out / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        print(target)


if __name__ == "__main__":
    main()
