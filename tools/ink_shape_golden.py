#!/usr/bin/python3
"""Writes ink strokes and the shape each should become, from a model of the recogniser in numpy.float32.

    /usr/bin/python3 tools/ink_shape_golden.py > libs/engine/tests/golden/ink_shapes.txt

Each line is the expected kind, a tab and the stroke's points as a JSON array in
sheet points with two decimals. libs/engine/tests/ink_test.cpp stores each
stroke with "draw.stroke" and converts it with "draw.inkToShape".

The model follows the stored stroke: the box starts at the least coordinates
(none is negative here), its width and height are the spans (at least 1) made
float32, and the points come back from their text, written with one decimal
and read as float32. Every distance and comparison after that is float32.
The strokes are loops through a rectangle's corners and top middle, triangles,
ellipses, loops that miss corners, and open lines, each with jitter of several
sizes so that some points land on either side of the tolerance.
"""

import json
import math

import numpy as np

F = np.float32


def stored(points):
    left = min(x for x, _ in points)
    top = min(y for _, y in points)
    width = F(max(max(x for x, _ in points) - left, 1.0))
    height = F(max(max(y for _, y in points) - top, 1.0))
    # The point text: one decimal each, read back as float32.
    read = [(F("%.1f" % (x - left)), F("%.1f" % (y - top))) for x, y in points]
    return read, width, height


def distance(a, b):
    dx = F(a[0] - b[0])
    dy = F(a[1] - b[1])
    return F(np.sqrt(F(F(dx * dx) + F(dy * dy))))


def recognise(points, width, height):
    if not points:
        return "Line"
    w = max(width, F(1))
    h = max(height, F(1))
    if not distance(points[0], points[-1]) < F(0.25) * max(w, h):
        return "Line"
    m = F(0.15) * max(F(8), min(w, h))

    def hit(x, y):
        return any(distance(p, (F(x), F(y))) < m for p in points)

    corners = sum(hit(x, y) for x, y in ((F(0), F(0)), (w, F(0)), (F(0), h), (w, h)))
    if hit(w / F(2), F(0)):
        if corners >= 3:
            return "Rectangle"
        if hit(F(0), h) and hit(w, h):
            return "Triangle"
        return "Ellipse"
    return "Rectangle" if corners >= 3 else "Ellipse"


def along(path, count):
    """Points spaced evenly along the polyline `path`."""
    lengths = [math.dist(a, b) for a, b in zip(path, path[1:])]
    total = sum(lengths)
    out = []
    for i in range(count):
        at = total * i / (count - 1)
        for (a, b), length in zip(zip(path, path[1:]), lengths):
            if at <= length or (a, b) == (path[-2], path[-1]):
                t = 0 if length == 0 else min(at / length, 1)
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            at -= length
    return out


def rectangle(w, h):
    return [(w / 2, 0), (w, 0), (w, h), (0, h), (0, 0), (w / 2, 0)]


def triangle(w, h):
    return [(w / 2, 0), (w, h), (0, h), (w / 2, 0)]


def cut_corner(w, h):
    # The top-left corner cut off: three corners and the top middle.
    return [(w / 2, 0), (w, 0), (w, h), (0, h), (0, h * 0.4), (w * 0.4, 0), (w / 2, 0)]


def ellipse(w, h, count):
    return [(w / 2 + w / 2 * math.sin(2 * math.pi * i / (count - 1)),
             h / 2 - h / 2 * math.cos(2 * math.pi * i / (count - 1))) for i in range(count)]


def open_line(w, h):
    return [(0, 0), (w * 0.3, h * 0.6), (w, h)]


def main():
    rng = np.random.default_rng(159)
    lines = []
    makers = [
        lambda w, h, n: along(rectangle(w, h), n),
        lambda w, h, n: along(triangle(w, h), n),
        lambda w, h, n: along(cut_corner(w, h), n),
        lambda w, h, n: ellipse(w, h, n),
        lambda w, h, n: along(open_line(w, h), n),
    ]
    for case in range(200):
        w = float(rng.choice([6, 12, 40, 120, 400])) * float(rng.uniform(0.8, 1.25))
        h = float(rng.choice([4, 10, 30, 90, 300])) * float(rng.uniform(0.8, 1.25))
        count = int(rng.integers(12, 48))
        shape = makers[case % len(makers)](w, h, count)
        # Jitter from none to about the tolerance, so some targets are just missed.
        sigma = float(rng.choice([0, 0.02, 0.06, 0.12])) * max(8, min(w, h))
        ox, oy = float(rng.uniform(20, 300)), float(rng.uniform(20, 300))
        raw = [(round(ox + x + float(rng.normal(0, sigma)), 2), round(oy + y + float(rng.normal(0, sigma)), 2))
               for x, y in shape]
        read, width, height = stored(raw)
        lines.append("%s\t%s" % (recognise(read, width, height), json.dumps(raw, separators=(",", ":"))))
    print("\n".join(lines))


main()
