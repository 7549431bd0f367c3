"""Renders layered shapes into RGBA pixels with anti-aliasing, and derives the disabled look.

Pixels are premultiplied (r, g, b, a) tuples of floats in 0..1, rows top to bottom.
"""

import math
from dataclasses import dataclass


def rgb(hex_colour, alpha=255):
    """(r, g, b, a) in 0..255 from "#rrggbb"."""
    value = int(hex_colour.lstrip("#"), 16)
    return (value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, alpha)


@dataclass(frozen=True)
class Layer:
    """A shape filled with one colour, optionally with a border of another colour drawn just
    inside its edge."""

    sdf: object
    fill: tuple
    outline: tuple | None = None
    outline_width: float = 0.0


def _premultiplied(colour):
    r, g, b, a = (c / 255 for c in colour)
    return (r * a, g * a, b * a, a)


def _over(top, bottom):
    keep = 1 - top[3]
    return tuple(t + b * keep for t, b in zip(top, bottom))


TRANSPARENT = (0.0, 0.0, 0.0, 0.0)


def render(layers, units, size, samples=8):
    """Draws the layers, first one at the bottom, into a size x size image of a units x units
    design grid. Each pixel averages samples x samples points, so edges get in-between shades."""
    scale = units / size
    # A layer whose edge is farther from a pixel's centre than this cannot change colour inside
    # that pixel (distances grow by at most one unit per unit moved).
    reach = scale * math.sqrt(0.5)
    prepared = [
        (layer, _premultiplied(layer.fill),
         _premultiplied(layer.outline) if layer.outline else None)
        for layer in layers
    ]
    offsets = [(k + 0.5) / samples for k in range(samples)]
    image = []
    for row in range(size):
        line = []
        for column in range(size):
            cx, cy = (column + 0.5) * scale, (row + 0.5) * scale
            pixel = [0.0, 0.0, 0.0, 0.0]
            uniform = []  # the colour each layer gives the whole pixel, or None if it varies
            for layer, fill, outline in prepared:
                d = layer.sdf(cx, cy)
                if d > reach:
                    uniform.append(TRANSPARENT)
                elif d < -reach and (
                    outline is None
                    or d < -layer.outline_width - reach
                    or d > -layer.outline_width + reach
                ):
                    inner = outline is None or d < -layer.outline_width - reach
                    uniform.append(fill if inner else outline)
                else:
                    uniform.append(None)
            if all(colour is not None for colour in uniform):
                colour = TRANSPARENT
                for top in uniform:
                    colour = _over(top, colour)
                line.append(colour)
                continue
            for oy in offsets:
                for ox in offsets:
                    x, y = (column + ox) * scale, (row + oy) * scale
                    colour = TRANSPARENT
                    for (layer, fill, outline), fixed in zip(prepared, uniform):
                        if fixed is None:
                            d = layer.sdf(x, y)
                            if d > 0:
                                continue
                            fixed = outline if outline and d > -layer.outline_width else fill
                        colour = _over(fixed, colour)
                    for i in range(4):
                        pixel[i] += colour[i]
            n = samples * samples
            line.append(tuple(c / n for c in pixel))
        image.append(line)
    return image


def _luminance(r, g, b):
    return 0.299 * r + 0.587 * g + 0.114 * b


# The greys of a disabled glyph: the darkest parts take the button shadow grey, the lightest a
# grey just below the button face, and a white copy one design unit down and to the right makes
# the shape look pressed into the button.
SHADOW_GREY = 0x78 / 255
LIGHT_GREY = 0xD8 / 255
EMBOSS = (1.0, 1.0, 1.0)


def disabled_colours(colours):
    """The greys that the design's solid colours, (r, g, b, a) in 0..255, become when disabled,
    and the emboss colour."""
    greys = []
    for colour in colours:
        level = round(255 * grey_level(_luminance(*colour[:3]) / 255))
        greys.append((level, level, level, colour[3]))
    return greys + [tuple(round(255 * c) for c in EMBOSS) + (255,)]


def grey_level(luminance):
    return SHADOW_GREY + (LIGHT_GREY - SHADOW_GREY) * luminance


def disabled(image, units):
    """The greyed twin of a rendered image: every colour becomes a grey by its brightness, laid
    over a white emboss shifted by one design unit."""
    size = len(image)
    shift = max(1, round(size / units))
    result = []
    for row in range(size):
        line = []
        for column in range(size):
            r, g, b, a = image[row][column]
            if a > 0:
                level = grey_level(_luminance(r / a, g / a, b / a)) * a
                grey = (level, level, level, a)
            else:
                grey = TRANSPARENT
            sr, sc = row - shift, column - shift
            below_alpha = image[sr][sc][3] if sr >= 0 and sc >= 0 else 0.0
            emboss = tuple(c * below_alpha for c in EMBOSS) + (below_alpha,)
            line.append(_over(grey, emboss))
        result.append(line)
    return result
