"""The one source of the program's pictures: the icon and the button glyphs as shapes in a square
design grid (32 units for the icon, 18 for a glyph), and `paint`, which draws them at any size.

Every other form (the 16-colour images of the program, their double-size and greyed twins, the
launcher icons, the Windows icon and bitmaps) is derived from what `paint` gives, by
draw_images.py. Pillow draws; each image is drawn at least 1024 pixels wide and scaled down,
which gives the edges their in-between shades. (Pillow fills a polygon up to whole pixels, so
drawing large also keeps its area right.)
"""

import math
from dataclasses import dataclass

from PIL import Image, ImageChops, ImageDraw

DRAWN_SIZE = 1024


def rgb(hex_colour, alpha=255):
    """(r, g, b, a) in 0..255 from "#rrggbb"."""
    value = int(hex_colour.lstrip("#"), 16)
    return (value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, alpha)


# Shapes. `mask(size, scale, inset)` draws the shape shrunk by `inset` design units into a new
# size x size mask at `scale` pixels per unit. Design coordinates name pixel edges, so a unit
# square at (0, 0) covers exactly the first pixel at 1x.


def _new_mask(size):
    return Image.new("L", (size, size), 0)


def _at(points, scale):
    return [(x * scale - 0.5, y * scale - 0.5) for x, y in points]


def _disc(draw, x, y, r, scale, ink=255):
    if r > 0:
        draw.ellipse([(x - r) * scale, (y - r) * scale, (x + r) * scale - 1, (y + r) * scale - 1],
                     fill=ink)


@dataclass(frozen=True)
class Circle:
    cx: float
    cy: float
    r: float

    def mask(self, size, scale, inset=0.0):
        image = _new_mask(size)
        _disc(ImageDraw.Draw(image), self.cx, self.cy, self.r - inset, scale)
        return image


@dataclass(frozen=True)
class RoundedRect:
    x0: float
    y0: float
    x1: float
    y1: float
    radius: float = 0.0

    def mask(self, size, scale, inset=0.0):
        image = _new_mask(size)
        box = [(self.x0 + inset) * scale, (self.y0 + inset) * scale,
               (self.x1 - inset) * scale - 1, (self.y1 - inset) * scale - 1]
        ImageDraw.Draw(image).rounded_rectangle(
            box, radius=max(self.radius - inset, 0.0) * scale, fill=255)
        return image


def _pen(draw, points, width, scale, ink):
    """A line of the given width with round ends and joins: a band along each segment and a
    disc on each point."""
    half = width / 2
    if half <= 0:
        return
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = math.hypot(bx - ax, by - ay)
        if length == 0:
            continue
        nx, ny = (ay - by) / length * half, (bx - ax) / length * half
        band = [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]
        draw.polygon(_at(band, scale), fill=ink)
    for x, y in points:
        _disc(draw, x, y, half, scale, ink)


@dataclass(frozen=True)
class Polygon:
    points: tuple

    def mask(self, size, scale, inset=0.0):
        image = _new_mask(size)
        draw = ImageDraw.Draw(image)
        draw.polygon(_at(self.points, scale), fill=255)
        if inset > 0:  # what lies within `inset` of an edge is cut away
            _pen(draw, list(self.points) + [self.points[0]], 2 * inset, scale, 0)
        return image


@dataclass(frozen=True)
class Stroke:
    """A pen line of the given width along an open polyline, with round ends and joins."""

    points: tuple
    width: float

    def mask(self, size, scale, inset=0.0):
        image = _new_mask(size)
        _pen(ImageDraw.Draw(image), self.points, self.width - 2 * inset, scale, 255)
        return image


@dataclass(frozen=True)
class Union:
    parts: tuple

    def mask(self, size, scale, inset=0.0):
        masks = [part.mask(size, scale, inset) for part in self.parts]
        result = masks[0]
        for other in masks[1:]:
            result = ImageChops.lighter(result, other)
        return result


def arc_points(cx, cy, r, start_degrees, end_degrees, steps=48):
    """Points along a circular arc. Angles are in degrees on screen, y pointing down, so 270 is
    straight up and increasing angles turn clockwise."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start_degrees + (end_degrees - start_degrees) * i / steps)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


@dataclass(frozen=True)
class Layer:
    """A shape filled with one colour, optionally with a border of another colour drawn just
    inside its edge."""

    shape: object
    fill: tuple
    outline: tuple | None = None
    outline_width: float = 0.0


@dataclass(frozen=True)
class Design:
    units: int
    layers: tuple

    def solid_colours(self):
        """The opaque colours the design paints with; the 16-colour images keep them exact."""
        colours = [layer.fill for layer in self.layers]
        colours += [layer.outline for layer in self.layers if layer.outline]
        return list(dict.fromkeys(c for c in colours if c[3] == 255))


def paint(design, size):
    """The design as a size x size RGBA image, the first layer at the bottom."""
    large = size * max(8, -(-DRAWN_SIZE // size))
    scale = large / design.units
    canvas = Image.new("RGBA", (large, large), (0, 0, 0, 0))

    def cover(mask, colour):
        nonlocal canvas
        alpha = mask.point(lambda v: v * colour[3] // 255)
        layer = Image.new("RGBA", canvas.size, colour[:3] + (0,))
        layer.putalpha(alpha)
        canvas = Image.alpha_composite(canvas, layer)

    for layer in design.layers:
        if layer.outline:
            cover(layer.shape.mask(large, scale), layer.outline)
            cover(layer.shape.mask(large, scale, layer.outline_width), layer.fill)
        else:
            cover(layer.shape.mask(large, scale), layer.fill)
    return canvas.resize((size, size), Image.Resampling.BOX)


# The designs.


def question_mark(cx, top, height, width):
    """A question mark drawn with a round pen of the given width: a hook over about two thirds
    of the height, a short upright stem, a gap and a dot."""
    half = width / 2
    dot_radius = width * 0.6
    dot_y = top + height - dot_radius
    stem_bottom = dot_y - dot_radius - width * 0.7 - half
    outer = height * 0.31
    radius = outer - half
    hook_y = top + outer
    hook = arc_points(cx, hook_y, radius, 192, 400)
    neck = (cx, hook_y + radius + half * 0.35)
    pen = Stroke(tuple(hook + [neck, (cx, max(stem_bottom, neck[1]))]), width)
    return Union((pen, Circle(cx, dot_y, dot_radius)))


def main_icon():
    """An ivory die showing five, with a red question mark in place of the middle pip."""
    ivory, shade, edge = rgb("#fffaea"), rgb("#e6dcc2"), rgb("#4a4036")
    pip, mark = rgb("#23201d"), rgb("#c8261e")
    pips = [Circle(x, y, 2.75) for x in (7.9, 22.1) for y in (7.9, 22.1)]
    return Design(32, (
        Layer(RoundedRect(3.0, 3.0, 31.0, 31.0, 6.5), rgb("#000000", 72)),
        Layer(RoundedRect(1.0, 1.0, 29.0, 29.0, 6.5), shade, edge, 1.4),
        Layer(RoundedRect(2.4, 2.4, 27.5, 27.5, 5.3), ivory),
        *[Layer(p, pip) for p in pips],
        Layer(question_mark(15.0, 7.6, 15.0, 3.2), mark),
    ))


def ok_glyph():
    """A green tick."""
    green, dark = rgb("#35b535"), rgb("#0b6a12")
    tick = Polygon(((1.8, 9.6), (4.6, 7.2), (7.4, 10.2), (14.0, 2.6), (16.6, 5.0), (7.5, 15.6)))
    return Design(18, (Layer(tick, green, dark, 1.0),))


def help_glyph():
    """A blue-green question mark."""
    teal, dark = rgb("#1fa6a0"), rgb("#0a5956")
    return Design(18, (Layer(question_mark(9.0, 1.0, 16.0, 4.0), teal, dark, 1.0),))


def close_glyph():
    """An open door with daylight in the doorway and a green arrow leading out."""
    frame, daylight = rgb("#5e3a1c"), rgb("#fbf1c4")
    leaf, knob = rgb("#b06f34"), rgb("#f0c12c")
    green, dark_green = rgb("#35b535"), rgb("#0b6a12")
    arrow = Polygon(((7.0, 8.0), (12.0, 8.0), (12.0, 4.5), (17.2, 9.5), (12.0, 14.5),
                     (12.0, 11.0), (7.0, 11.0)))
    return Design(18, (
        Layer(RoundedRect(1.0, 1.0, 11.0, 17.0), frame),
        Layer(RoundedRect(2.0, 2.0, 10.0, 17.0), daylight),
        Layer(Polygon(((2.0, 2.0), (6.5, 3.5), (6.5, 16.0), (2.0, 17.0))), leaf, frame, 1.0),
        Layer(Circle(5.5, 10.0, 0.75), knob),
        Layer(arrow, green, dark_green, 1.0),
    ))


ICON = main_icon()
GLYPHS = {"BBOK": ok_glyph(), "BBHELP": help_glyph(), "BBCLOSE": close_glyph()}
