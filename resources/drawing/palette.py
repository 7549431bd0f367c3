"""Reduces rendered pixels to a small palette of straight (r, g, b, a) colours in 0..255."""

from collections import Counter

MAX_COLOURS = 16
TRANSPARENT = (0, 0, 0, 0)


def to_bytes(pixel):
    """A premultiplied float pixel as a straight 8-bit colour; every fully transparent pixel
    becomes the same colour."""
    r, g, b, a = pixel
    alpha = round(a * 255)
    if alpha == 0:
        return TRANSPARENT
    return tuple(min(255, round(c / a * 255)) for c in (r, g, b)) + (alpha,)


def _premultiplied(colour):
    a = colour[3] / 255
    return (colour[0] * a, colour[1] * a, colour[2] * a, colour[3])


def _distance2(p, q):
    # Alpha counts a little more than a colour channel: a wrong edge opacity shows as a jagged
    # outline against any background.
    return sum((x - y) ** 2 for x, y in zip(p[:3], q[:3])) + 2 * (p[3] - q[3]) ** 2


def _nearest(point, centres):
    return min(range(len(centres)), key=lambda i: (_distance2(point, centres[i]), i))


def quantise(image, keep=(), max_colours=MAX_COLOURS):
    """Returns (palette, rows of indices). The colours in keep (the design's solid colours) stay
    exact; the remaining entries go to the in-between shades of the edges, placed by a weighted
    k-means that starts from the shades farthest from what the palette already holds."""
    pixels = [[to_bytes(p) for p in line] for line in image]
    counts = Counter(c for line in pixels for c in line)
    if len(counts) <= max_colours:
        palette = list(counts)
    else:
        pinned = [TRANSPARENT] + [c for c in dict.fromkeys(keep) if c != TRANSPARENT]
        if len(pinned) > max_colours:
            raise ValueError(f"{len(pinned)} fixed colours do not fit {max_colours} entries")
        colours = sorted(counts)
        points = {c: _premultiplied(c) for c in colours}
        centres = [_premultiplied(c) for c in pinned]
        while len(centres) < max_colours:
            best = max(
                colours,
                key=lambda c: (min(_distance2(points[c], q) for q in centres) * counts[c], c),
            )
            centres.append(points[best])
        for _ in range(24):
            sums = [[0.0] * 5 for _ in centres]
            for c in colours:
                i = _nearest(points[c], centres)
                n = counts[c]
                for k in range(4):
                    sums[i][k] += points[c][k] * n
                sums[i][4] += n
            moved = [
                centre if i < len(pinned) or s[4] == 0 else tuple(s[k] / s[4] for k in range(4))
                for i, (centre, s) in enumerate(zip(centres, sums))
            ]
            if moved == centres:
                break
            centres = moved
        palette = [pinned[i] if i < len(pinned) else _straight(q) for i, q in enumerate(centres)]
    premultiplied = [_premultiplied(c) for c in palette]
    lookup = {c: _nearest(_premultiplied(c), premultiplied) for c in counts}
    indices = [[lookup[c] for c in line] for line in pixels]
    return _tidy(palette, indices)


def _straight(point):
    alpha = round(point[3])
    if alpha == 0:
        return TRANSPARENT
    return tuple(min(255, round(c * 255 / point[3])) for c in point[:3]) + (alpha,)


def _tidy(palette, indices):
    """Drops unused and repeated entries and puts the translucent ones first, so the PNG's
    transparency table stays short; the order is fixed so every run writes the same bytes."""
    used = sorted({palette[i] for line in indices for i in line},
                  key=lambda c: (c[3] == 255, c[3], c[:3]))
    position = {c: i for i, c in enumerate(used)}
    return used, [[position[palette[i]] for i in line] for line in indices]
