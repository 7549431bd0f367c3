"""Shapes as signed distance functions: negative inside, zero on the edge, in design units.

Every image is described in a square design grid (18 units for a button glyph, 32 for the icon),
so the 1x and the 2x image come from the same geometry and differ only in how densely it is
sampled.
"""

import math


def circle(cx, cy, r):
    def sdf(x, y):
        return math.hypot(x - cx, y - cy) - r

    return sdf


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return sdf


def rect(x0, y0, x1, y1):
    return rounded_rect(x0, y0, x1, y1, 0.0)


def _segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def polygon(points):
    """A closed polygon; the sign comes from the even-odd rule, so the winding does not matter."""
    edges = list(zip(points, points[1:] + points[:1]))

    def sdf(x, y):
        distance = min(_segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
        inside = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -distance if inside else distance

    return sdf


def stroke(points, width):
    """A pen line of the given width along an open polyline, with round ends and joins."""
    segments = list(zip(points, points[1:]))
    half = width / 2

    def sdf(x, y):
        nearest = min(_segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in segments)
        return nearest - half

    return sdf


def arc_points(cx, cy, r, start_degrees, end_degrees, steps=48):
    """Points along a circular arc. Angles are in degrees on screen, y pointing down, so 270 is
    straight up and increasing angles turn clockwise."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start_degrees + (end_degrees - start_degrees) * i / steps)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def union(*sdfs):
    def sdf(x, y):
        return min(f(x, y) for f in sdfs)

    return sdf


def subtract(base, cut):
    def sdf(x, y):
        return max(base(x, y), -cut(x, y))

    return sdf
