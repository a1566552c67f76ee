#!/usr/bin/env python3
"""Makes the game's interface pictures: simple, clean shapes written as PNG files into assets/textures/.

    python3 tools/make_pictures.py            # rewrites the pictures in assets/textures/ui and assets/resources
    python3 tools/make_pictures.py --out DIR  # somewhere else (DIR/textures/ui, DIR/resources/zk/texture)
    python3 tools/make_pictures.py --check    # exits 1 if a committed picture differs from a fresh run

Standard library only (zlib and struct write the PNGs), and deterministic: the same script always writes
the same bytes, so the committed pictures can be checked against a fresh run.

How the shapes are drawn: every shape is a signed distance function (negative inside, in pixels), and a
pixel's coverage is how far its centre lies inside the edge, clamped to one pixel — a cheap, exact
anti-aliasing for the round shapes these pictures are made of. Layers are composited with straight
(non-premultiplied) alpha, and a transparent pixel next to a shape takes the shape's colour, so linear
filtering on the GPU does not draw dark fringes around the pictures.

The interface stretches pictures over their rectangles (there is no nine-slicing), so each picture is
drawn at the size, or at least the proportions, of the element that shows it; the sizes are in canvas
units of the 720×1280 reference screen (tools/make_canvas.py lays the panels out with them). Backgrounds
are drawn at half size and stretched: they are soft.
"""

import argparse
import math
import os
import struct
import sys
import zlib

from content_files import write_or_check

# ---------------------------------------------------------------------------------------------------
# PNG output


def png_bytes(width, height, rgba):
    """An RGBA PNG (8 bits a channel) of rows top to bottom; rgba is a bytes-like of width*height*4."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # filter: none (the deflate stage does well enough on flat shapes)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------------
# Colours


def rgb(hex_text, alpha=1.0):
    """'#RRGGBB' → (r, g, b, a) in 0…1."""
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    t = 0.0 if t <= 0.0 else 1.0 if t >= 1.0 else t
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t,
            a[3] + (b[3] - a[3]) * t)


def vertical(top, bottom, y0, y1):
    """A colour function: top colour at y0, bottom colour at y1."""
    span = max(1e-6, y1 - y0)
    return lambda x, y: mix(top, bottom, (y - y0) / span)


# ---------------------------------------------------------------------------------------------------
# Shapes: signed distance functions of (x, y) in pixels, y down. Each is a pair (function, bounds) so
# painting only visits the pixels near the shape.


class Shape:
    def __init__(self, fn, bounds):
        self.fn = fn
        self.bounds = bounds  # (x0, y0, x1, y1), generous

    # The distance functions run for every pixel a shape covers: they compare instead of calling min() and
    # max(), which give the same results (first argument on a tie) at several times the cost.
    def __or__(self, other):  # union
        f, g = self.fn, other.fn

        def union(x, y):
            a, b = f(x, y), g(x, y)
            return b if b < a else a

        return Shape(union, _union_bounds(self.bounds, other.bounds))

    def __sub__(self, other):  # difference
        f, g = self.fn, other.fn

        def difference(x, y):
            a, b = f(x, y), -g(x, y)
            return b if b > a else a

        return Shape(difference, self.bounds)

    def __and__(self, other):  # intersection
        f, g = self.fn, other.fn

        def intersection(x, y):
            a, b = f(x, y), g(x, y)
            return b if b > a else a

        return Shape(intersection, self.bounds)

    def grown(self, amount):
        """The shape pushed out by `amount` pixels (an outline's outer edge)."""
        f = self.fn
        x0, y0, x1, y1 = self.bounds
        return Shape(lambda x, y: f(x, y) - amount, (x0 - amount, y0 - amount, x1 + amount, y1 + amount))

    def moved(self, dx, dy):
        f = self.fn
        x0, y0, x1, y1 = self.bounds
        return Shape(lambda x, y: f(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def ring(self, thickness):
        """A stroke of the shape's edge, `thickness` wide, centred on it."""
        f = self.fn
        half = thickness / 2.0
        x0, y0, x1, y1 = self.bounds
        return Shape(lambda x, y: abs(f(x, y)) - half, (x0 - half, y0 - half, x1 + half, y1 + half))


def _union_bounds(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    # Not an exact distance, but close enough near the edge for the soft shapes drawn here.
    k = min(rx, ry)

    def fn(x, y):
        nx, ny = (x - cx) / rx, (y - cy) / ry
        return (math.hypot(nx, ny) - 1.0) * k

    return Shape(fn, (cx - rx, cy - ry, cx + rx, cy + ry))


def rrect(cx, cy, w, h, r):
    """A rounded rectangle centred at (cx, cy), w × h, corner radius r."""
    hw, hh = w / 2.0, h / 2.0
    r = min(r, hw, hh)
    hypot = math.hypot

    def fn(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        outside = hypot(0.0 if qx < 0.0 else qx, 0.0 if qy < 0.0 else qy)
        inside = qy if qy > qx else qx
        return outside + (0.0 if inside > 0.0 else inside) - r

    return Shape(fn, (cx - hw, cy - hh, cx + hw, cy + hh))


def box(x0, y0, x1, y1, r=0.0):
    return rrect((x0 + x1) / 2.0, (y0 + y1) / 2.0, x1 - x0, y1 - y0, r)


def capsule(ax, ay, bx, by, r):
    """A line from a to b with round ends, r thick on each side."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def fn(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / length2
        t = 1.0 if t >= 1.0 else 0.0 if t <= 0.0 else t
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return Shape(fn, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(points):
    """A polygon (any simple one) from its corners."""
    pts = list(points)
    n = len(pts)
    hypot = math.hypot

    def fn(x, y):
        d = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = (wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9)
            t = 1.0 if t >= 1.0 else 0.0 if t <= 0.0 else t
            e = hypot(wx - ex * t, wy - ey * t)
            if e < d:
                d = e
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(fn, (min(xs), min(ys), max(xs), max(ys)))


def half_plane(ax, ay, bx, by, extent):
    """Everything to the left of the line a → b (in screen terms, y down: the side of the normal
    (dy, -dx)); `extent` bounds it for painting."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy) or 1e-9
    nx, ny = dy / length, -dx / length
    return Shape(lambda x, y: -((x - ax) * nx + (y - ay) * ny), extent)


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def arc(cx, cy, r, thickness, start_deg, end_deg):
    """A stroke along a circle from start to end angle (degrees, clockwise from +x on the screen)."""
    half = thickness / 2.0
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    span = (a1 - a0) % (2 * math.pi)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))

    def fn(x, y):
        a = (math.atan2(y - cy, x - cx) - a0) % (2 * math.pi)
        if a <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - half
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - half

    return Shape(fn, (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


# ---------------------------------------------------------------------------------------------------
# The picture being drawn


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        n = width * height
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def paint(self, shape, colour, soft=0.0):
        """Composites the shape over the picture. `colour` is an (r, g, b, a) or a function of (x, y)
        giving one; `soft` > 0 blurs the edge over that many pixels (shadows, glows)."""
        x0, y0, x1, y1 = shape.bounds
        pad = 2.0 + soft
        xa, xb = max(0, int(math.floor(x0 - pad))), min(self.w, int(math.ceil(x1 + pad)) + 1)
        ya, yb = max(0, int(math.floor(y0 - pad))), min(self.h, int(math.ceil(y1 + pad)) + 1)
        fn = shape.fn
        fixed = None if callable(colour) else colour
        width = max(1.0, soft)
        near = 2.0 + soft
        red, green, blue, alpha = self.r, self.g, self.b, self.a
        columns = [(px, px + 0.5) for px in range(xa, xb)]
        for py in range(ya, yb):
            cy = py + 0.5
            row = py * self.w
            for px, cx in columns:
                d = fn(cx, cy)
                if soft > 0.0:
                    t = 0.5 - d / width
                    t = 1.0 if t >= 1.0 else 0.0 if t <= 0.0 else t
                    cover = t * t * (3.0 - 2.0 * t)
                else:
                    cover = 0.5 - d
                i = row + px
                if cover <= 0.0:
                    # Just outside: give a transparent pixel the shape's colour, so filtering blends
                    # towards the shape rather than towards black.
                    if d < near and alpha[i] == 0.0:
                        c = fixed or colour(cx, cy)
                        red[i], green[i], blue[i] = c[0], c[1], c[2]
                    continue
                if cover > 1.0:
                    cover = 1.0
                c = fixed or colour(cx, cy)
                sa = c[3] * cover
                if sa <= 0.0:
                    continue
                da = alpha[i]
                oa = sa + da * (1.0 - sa)
                k = da * (1.0 - sa)
                red[i] = (c[0] * sa + red[i] * k) / oa
                green[i] = (c[1] * sa + green[i] * k) / oa
                blue[i] = (c[2] * sa + blue[i] * k) / oa
                alpha[i] = oa

    def fill(self, colour):
        self.paint(box(-4, -4, self.w + 4, self.h + 4), colour)

    def rgba(self):
        out = bytearray(self.w * self.h * 4)
        for offset, channel in enumerate((self.r, self.g, self.b, self.a)):
            # 0…1 to 0…255, rounded; values outside 0…1 clamp to its ends.
            out[offset::4] = bytes([255 if v >= 1.0 else int(v * 255.0 + 0.5) if v > 0.0 else 0
                                    for v in channel])
        return out


class Lcg:
    """A fixed pseudo-random sequence (the same numbers on every run and machine)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


# ---------------------------------------------------------------------------------------------------
# The palette: a night-time bedroom — deep blues, warm lamp yellow, soft cream cards.

NIGHT_TOP = rgb("#141838")
NIGHT_MID = rgb("#2B2D63")
NIGHT_LOW = rgb("#58468A")
CREAM = rgb("#FFF7E8")
CREAM_EDGE = rgb("#F2C98A")
INK = rgb("#3A3F6E")
WHITE = rgb("#FFFFFF")
SHADOW = rgb("#0B0D24", 0.35)

BUTTON_COLOURS = {
    # name: (face top, face bottom, base/shade)
    "yellow": (rgb("#FFE066"), rgb("#FFB830"), rgb("#D98A12")),
    "green": (rgb("#8AF0A0"), rgb("#3FC26A"), rgb("#23914A")),
    "blue": (rgb("#8FD0FF"), rgb("#3E9BF0"), rgb("#2469C0")),
    "red": (rgb("#FF9C8F"), rgb("#F25A55"), rgb("#B8353A")),
}


def card(w, h, radius=34, edge=6):
    """A cream card with a warm border and a soft drop shadow."""
    p = Picture(w, h)
    m = 10  # room for the shadow
    p.paint(rrect(w / 2, h / 2 + 5, w - 2 * m, h - 2 * m, radius), SHADOW, soft=10)
    p.paint(rrect(w / 2, h / 2, w - 2 * m, h - 2 * m - 4, radius), CREAM_EDGE)
    p.paint(rrect(w / 2, h / 2, w - 2 * m - 2 * edge, h - 2 * m - 4 - 2 * edge, radius - edge),
            vertical(rgb("#FFFDF7"), CREAM, m, h - m))
    return p


def button(w, h, colours):
    """A pill button with a darker base under the face, so it reads as something to press."""
    top, bottom, base = colours
    p = Picture(w, h)
    r = (h - 16) / 2.0
    p.paint(rrect(w / 2, h / 2 + 4, w - 8, h - 12, r), SHADOW, soft=6)
    p.paint(rrect(w / 2, h / 2 + 3, w - 12, h - 16, r), base)
    face_h = h - 24
    p.paint(rrect(w / 2, h / 2 - 3, w - 12, face_h, r), vertical(top, bottom, h / 2 - 3 - face_h / 2,
                                                                    h / 2 - 3 + face_h / 2))
    p.paint(rrect(w / 2, h / 2 - face_h / 4 - 4, w - 12 - 2 * r, face_h / 3, face_h / 6), rgb("#FFFFFF", 0.28))
    return p


def dark_bar(w, h, alpha=0.45):
    """A translucent dark pill that keeps white text readable over the room."""
    p = Picture(w, h)
    p.paint(rrect(w / 2, h / 2, w - 4, h - 4, (h - 4) / 2), rgb("#10132E", alpha))
    return p


def hint_back(w, h):
    """The translucent panel behind the HUD's hint text."""
    p = Picture(w, h)
    p.paint(rrect(w / 2, h / 2, w - 4, h - 4, 22), rgb("#10132E", 0.5))
    return p


def list_back():
    """The faint rounded pane behind the level list."""
    w, h = 300, 471  # drawn at half size: a 600 × 942 view
    p = Picture(w, h)
    p.paint(rrect(w / 2, h / 2, w - 2, h - 2, 16), rgb("#FFFFFF", 0.09))
    p.paint(rrect(w / 2, h / 2, w - 3, h - 3, 15.5).ring(1.5), rgb("#FFFFFF", 0.18))
    return p


def round_button(size):
    """A white round button for the HUD icons."""
    p = Picture(size, size)
    c = size / 2.0
    r = c - 6
    p.paint(circle(c, c + 3, r + 1), SHADOW, soft=5)
    p.paint(circle(c, c + 2, r), rgb("#C4CEE8"))
    p.paint(circle(c, c - 1, r - 2), vertical(rgb("#FFFFFF"), rgb("#E9EEFA"), c - r, c + r))
    return p


# ---------------------------------------------------------------------------------------------------
# Pictures


def bg_night():
    """The title and level-list background: a night sky with a moon, stars and clouds (half size)."""
    w, h = 360, 640
    p = Picture(w, h)

    def sky(x, y):
        t = y / h
        return mix(NIGHT_TOP, NIGHT_MID, t / 0.6) if t < 0.6 else mix(NIGHT_MID, NIGHT_LOW, (t - 0.6) / 0.4)

    p.fill(sky)
    rnd = Lcg(7)
    for _ in range(70):
        x, y = rnd.next() * w, rnd.next() * h * 0.72
        size = 0.6 + rnd.next() * 1.3
        p.paint(circle(x, y, size), rgb("#FFFFFF", 0.45 + rnd.next() * 0.55))
    for x, y in ((60, 90), (300, 260), (110, 330)):
        p.paint(star(x, y, 6, 2.2, 4, 0.0), rgb("#FFF3C4", 0.9))
    # The moon: a crescent with a glow.
    p.paint(circle(282, 96, 46), rgb("#FFE9A8", 0.16), soft=30)
    p.paint(circle(282, 96, 34) - circle(300, 84, 30), rgb("#FFE9A8"))
    # Clouds along the bottom, two layers.
    back = circle(20, 560, 60) | circle(110, 540, 70) | circle(210, 555, 66) | circle(320, 535, 72) | box(
        -10, 560, 370, 650)
    p.paint(back, rgb("#433F7E"))
    front = (circle(60, 610, 62) | circle(170, 600, 58) | circle(280, 615, 66) | circle(380, 600, 60) |
             box(-10, 615, 370, 650))
    p.paint(front, rgb("#5A5596"))
    return p


def meter_track():
    w, h = 440, 44
    p = Picture(w, h)
    p.paint(rrect(w / 2, h / 2, w - 2, h - 2, 21), rgb("#FFFFFF", 0.9))
    p.paint(rrect(w / 2, h / 2, w - 8, h - 8, 18), rgb("#2A2F55"))
    return p


def meter_fill():
    w, h = 432, 36
    p = Picture(w, h)
    # Light grey to white: the meter's tint (calm to alarm, set as it fills) gives the colour.
    p.paint(rrect(w / 2, h / 2, w - 4, h - 4, 16), vertical(rgb("#FFFFFF"), rgb("#C8C8C8"), 2, h - 2))
    p.paint(rrect(w / 2, h / 2 - 6, w - 28, 8, 4), rgb("#FFFFFF", 0.35))
    return p


def icon_bell(size=64):
    """An alarm bell: the noise meter's emblem."""
    p = Picture(size, size)
    s = size / 64.0
    outline = rgb("#3A2A10")
    bell = (circle(32 * s, 26 * s, 15 * s) | polygon([(17 * s, 26 * s), (47 * s, 26 * s), (52 * s, 46 * s),
                                                      (12 * s, 46 * s)]) | box(8 * s, 44 * s, 56 * s, 50 * s,
                                                                               3 * s))
    p.paint(bell.grown(3 * s), outline)
    p.paint(circle(32 * s, 53 * s, 6 * s), outline)
    p.paint(bell, vertical(rgb("#FFE27A"), rgb("#FFB020"), 10 * s, 50 * s))
    p.paint(circle(32 * s, 53 * s, 3.5 * s), rgb("#FFB020"))
    p.paint(capsule(24 * s, 20 * s, 22 * s, 34 * s, 2.5 * s), rgb("#FFFFFF", 0.6))
    p.paint(arc(32 * s, 30 * s, 27 * s, 3 * s, 200, 240), WHITE)
    p.paint(arc(32 * s, 30 * s, 27 * s, 3 * s, 300, 340), WHITE)
    return p


def hud_icon(kind, size=100):
    """A round HUD button with its icon: restart, home, clear, skip or sound."""
    p = round_button(size)
    c = size / 2.0
    s = size / 100.0
    ink = INK
    y = c - 1
    if kind == "restart":
        p.paint(arc(c, y, 22 * s, 8 * s, -40, 250), ink)
        p.paint(polygon([(c + 10 * s, y - 30 * s), (c + 30 * s, y - 22 * s), (c + 14 * s, y - 8 * s)]), ink)
    elif kind == "home":
        roof = polygon([(c - 28 * s, y - 2 * s), (c, y - 28 * s), (c + 28 * s, y - 2 * s)])
        body = box(c - 20 * s, y - 6 * s, c + 20 * s, y + 24 * s, 4 * s)
        door = box(c - 7 * s, y + 6 * s, c + 7 * s, y + 26 * s, 3 * s)
        p.paint(roof.grown(2 * s) | (body - door), ink)
    elif kind == "clear":
        lid = box(c - 24 * s, y - 22 * s, c + 24 * s, y - 14 * s, 3 * s) | box(c - 8 * s, y - 28 * s, c + 8 * s,
                                                                               y - 20 * s, 3 * s)
        body = polygon([(c - 19 * s, y - 10 * s), (c + 19 * s, y - 10 * s), (c + 15 * s, y + 26 * s),
                        (c - 15 * s, y + 26 * s)])
        slots = capsule(c - 7 * s, y - 2 * s, c - 6 * s, y + 18 * s, 2.5 * s) | capsule(
            c + 7 * s, y - 2 * s, c + 6 * s, y + 18 * s, 2.5 * s) | capsule(c, y - 2 * s, c, y + 18 * s, 2.5 * s)
        p.paint(lid | (body - slots), ink)
    elif kind == "skip":
        a = polygon([(c - 26 * s, y - 18 * s), (c - 2 * s, y), (c - 26 * s, y + 18 * s)])
        b = polygon([(c - 4 * s, y - 18 * s), (c + 20 * s, y), (c - 4 * s, y + 18 * s)])
        bar = box(c + 20 * s, y - 18 * s, c + 28 * s, y + 18 * s, 2 * s)
        p.paint(a | b | bar, ink)
    elif kind == "sound":
        body = box(c - 26 * s, y - 9 * s, c - 12 * s, y + 9 * s, 2 * s) | polygon(
            [(c - 14 * s, y - 9 * s), (c + 2 * s, y - 22 * s), (c + 2 * s, y + 22 * s), (c - 14 * s, y + 9 * s)])
        p.paint(body, ink)
        p.paint(arc(c + 4 * s, y, 10 * s, 5 * s, -50, 50), ink)
        p.paint(arc(c + 4 * s, y, 21 * s, 5 * s, -50, 50), ink)
    return p


def icon_mute(size=100):
    """The muted mark, drawn over the sound button while sound is off: a red bar across it."""
    p = Picture(size, size)
    s = size / 100.0
    bar = capsule(24 * s, 24 * s, 76 * s, 74 * s, 6 * s)
    p.paint(bar.grown(4 * s), WHITE)
    p.paint(bar, rgb("#F04A4A"))
    return p


def close_button(size=76):
    p = Picture(size, size)
    c = size / 2.0
    r = c - 5
    p.paint(circle(c, c + 2, r + 1), SHADOW, soft=4)
    p.paint(circle(c, c, r), WHITE)
    p.paint(circle(c, c, r - 5), vertical(rgb("#FF8A80"), rgb("#E5484D"), c - r, c + r))
    k = r * 0.36
    cross = capsule(c - k, c - k, c + k, c + k, 4.5) | capsule(c - k, c + k, c + k, c - k, 4.5)
    p.paint(cross, WHITE)
    return p


def tile():
    """A level tile (the number is a label over it)."""
    w, h = 132, 144
    p = Picture(w, h)
    p.paint(rrect(w / 2, h / 2 + 4, w - 8, h - 10, 24), SHADOW, soft=5)
    p.paint(rrect(w / 2, h / 2 + 3, w - 10, h - 12, 24), rgb("#8E9FD8"))
    p.paint(rrect(w / 2, h / 2 - 3, w - 10, h - 20, 24), vertical(rgb("#FFFFFF"), rgb("#DCE6FF"), 8, h - 14))
    p.paint(rrect(w / 2, h / 2 - 3, w - 26, h - 36, 16).ring(2.5), rgb("#B9C7F0"))
    return p


def tile_shade():
    """The dark veil over a locked tile (same outline as the tile)."""
    w, h = 132, 144
    p = Picture(w, h)
    p.paint(rrect(w / 2, h / 2, w - 10, h - 12, 24), rgb("#1A1C3A", 0.55))
    return p


def lock():
    w, h = 60, 72
    p = Picture(w, h)
    outline = rgb("#5A3A08")
    shackle = arc(30, 30, 15, 7, 180, 360) | capsule(15, 30, 15, 38, 3.5) | capsule(45, 30, 45, 38, 3.5)
    body = box(8, 34, 52, 68, 8)
    p.paint(shackle.grown(2.5) | body.grown(2.5), outline)
    p.paint(shackle, rgb("#C9CED8"))
    p.paint(body, vertical(rgb("#FFE27A"), rgb("#F0A420"), 34, 68))
    p.paint(circle(30, 47, 5) | polygon([(27, 49), (33, 49), (34, 60), (26, 60)]), outline)
    return p


def hand_shape(s, ox=0.0, oy=0.0):
    """A hand pointing up with its index finger, as one shape (scale s, offset ox, oy)."""

    def P(x, y):
        return ox + x * s, oy + y * s

    def cap(a, b, r):
        return capsule(*P(*a), *P(*b), r * s)

    palm = rrect(*P(62, 100), 58 * s, 56 * s, 20 * s)
    finger = cap((52, 16), (52, 86), 11.5)
    folded = cap((70, 74), (70, 90), 11) | cap((86, 80), (86, 94), 10) | cap((98, 88), (96, 100), 8.5)
    thumb = cap((34, 104), (22, 80), 10.5)
    return palm | finger | folded | thumb


def hand():
    """The tutorial's pointing hand; its fingertip is the top of the picture at 40 % of its width."""
    w, h = 128, 150
    p = Picture(w, h)
    shape = hand_shape(1.0, 0, 2)
    p.paint(shape.grown(5).moved(2, 3), SHADOW, soft=4)
    p.paint(shape.grown(4), rgb("#2B2B48"))
    p.paint(shape, vertical(rgb("#FFF1E2"), rgb("#FFD2A8"), 10, 130))
    p.paint(box(34, 126, 92, 148, 6).grown(4), rgb("#2B2B48"))
    p.paint(box(34, 126, 92, 148, 6), rgb("#5AA8F0"))
    p.paint(capsule(48, 26, 48, 50, 3), rgb("#FFFFFF", 0.55))
    return p


def letter_z(x, y, size, thickness):
    return (capsule(x, y, x + size, y, thickness) | capsule(x + size, y, x, y + size, thickness) |
            capsule(x, y + size, x + size, y + size, thickness))


def portrait(awake):
    """The sleeper's portrait for the tutorial (asleep) and the game-over card (awake and cross)."""
    w = h = 220
    p = Picture(w, h)
    c = w / 2.0
    p.paint(circle(c, c + 3, 104), SHADOW, soft=6)
    p.paint(circle(c, c, 104), WHITE)
    p.paint(circle(c, c, 96), vertical(rgb("#BFE3FF") if not awake else rgb("#FFD0C8"),
                                       rgb("#8CC4F5") if not awake else rgb("#FF9F93"), 14, 206))
    clip = circle(c, c, 96)
    skin = rgb("#FFDDBF")
    outline = rgb("#4A3426")
    face = ellipse(c, 132, 66, 60)
    p.paint(face.grown(3) & clip, outline)
    p.paint(face & clip, skin)
    # Ears.
    for ex in (c - 66, c + 66):
        p.paint(circle(ex, 138, 13).grown(3), outline)
        p.paint(circle(ex, 138, 13), skin)
    p.paint(face, skin)
    # Night cap: a soft triangle flopping to the right with a pompom.
    cap = polygon([(c - 72, 104), (c + 72, 104), (c + 52, 60), (c + 20, 30), (c + 64, 22), (c - 18, 34)])
    p.paint(cap.grown(3), outline)
    p.paint(cap, vertical(rgb("#7B8CFF"), rgb("#4B5BD8"), 22, 104))
    band = box(c - 76, 94, c + 76, 114, 10)
    p.paint(band.grown(3), outline)
    p.paint(band, WHITE)
    p.paint(circle(c + 70, 24, 13).grown(3), outline)
    p.paint(circle(c + 70, 24, 13), WHITE)
    # Cheeks.
    p.paint(ellipse(c - 38, 150, 12, 8), rgb("#FF8FA0", 0.55))
    p.paint(ellipse(c + 38, 150, 12, 8), rgb("#FF8FA0", 0.55))
    if not awake:
        # Closed eyes: small downward arcs; a small round mouth; Zs.
        p.paint(arc(c - 24, 130, 11, 4.5, 20, 160), outline)
        p.paint(arc(c + 24, 130, 11, 4.5, 20, 160), outline)
        p.paint(ellipse(c, 164, 6, 7), rgb("#C0564A"))
        p.paint(letter_z(28, 40, 18, 3.2).grown(2), WHITE)
        p.paint(letter_z(28, 40, 18, 3.2), rgb("#4B5BD8"))
        p.paint(letter_z(52, 18, 12, 2.6).grown(2), WHITE)
        p.paint(letter_z(52, 18, 12, 2.6), rgb("#4B5BD8"))
    else:
        # Wide eyes, cross brows and an open mouth.
        for ex, tilt in ((c - 24, 1), (c + 24, -1)):
            p.paint(circle(ex, 134, 13).grown(2.5), outline)
            p.paint(circle(ex, 134, 13), WHITE)
            p.paint(circle(ex, 136, 6), outline)
            p.paint(capsule(ex - 13, 112 - 5 * tilt, ex + 13, 112 + 5 * tilt, 3.5), outline)
        mouth = ellipse(c, 170, 16, 12)
        p.paint(mouth.grown(2.5), outline)
        p.paint(mouth, rgb("#B8423C"))
        p.paint(ellipse(c, 176, 9, 5), rgb("#FF8A8A"))
        # Little shock lines.
        for a in (-150, -120, -60, -30):
            ra = math.radians(a)
            p.paint(capsule(c + 80 * math.cos(ra), 100 + 80 * math.sin(ra), c + 94 * math.cos(ra),
                            100 + 94 * math.sin(ra), 3.5), WHITE)
    return p


def video_marker():
    """The mark on buttons and windows whose action costs a rewarded video."""
    w, h = 76, 52
    p = Picture(w, h)
    body = box(4, 4, w - 4, h - 4, 12)
    p.paint(body.grown(3), WHITE)
    p.paint(body, vertical(rgb("#FF7B6B"), rgb("#E0403F"), 4, h - 4))
    p.paint(polygon([(w / 2 - 9, h / 2 - 12), (w / 2 + 13, h / 2), (w / 2 - 9, h / 2 + 12)]), WHITE)
    return p


def stars3():
    w, h = 360, 128
    p = Picture(w, h)
    for cx, cy, r in ((72, 76, 42), (180, 60, 54), (288, 76, 42)):
        s = star(cx, cy, r, r * 0.46)
        p.paint(s.grown(4).moved(0, 3), SHADOW, soft=4)
        p.paint(s.grown(4), rgb("#D98A12"))
        p.paint(s, vertical(rgb("#FFF08A"), rgb("#FFC21E"), cy - r, cy + r))
        p.paint(circle(cx - r * 0.25, cy - r * 0.2, r * 0.13), rgb("#FFFFFF", 0.7))
    return p


def ribbon(colour_top, colour_bottom, fold):
    """A title ribbon with folded ends (the title text lies on it)."""
    w, h = 480, 108
    p = Picture(w, h)
    for side in (-1, 1):
        x = w / 2 + side * 196
        tail = polygon([(x - side * 30, 30), (x + side * 40, 30), (x + side * 20, 60), (x + side * 40, 92),
                        (x - side * 30, 92)])
        p.paint(tail, fold)
    p.paint(box(60, 14, w - 60, 82, 10).moved(0, 4), SHADOW, soft=5)
    p.paint(box(60, 14, w - 60, 82, 10), vertical(colour_top, colour_bottom, 14, 82))
    p.paint(box(72, 22, w - 72, 30, 4), rgb("#FFFFFF", 0.25))
    return p


def spark():
    """The victory sparks' particle: a soft four-pointed glint (white, tinted by the effect)."""
    size = 32
    p = Picture(size, size)
    c = size / 2.0
    p.paint(circle(c, c, 6), rgb("#FFFFFF", 0.5), soft=8)
    p.paint(star(c, c, 15, 3.2, 4, 0.0), WHITE)
    return p


def knob():
    size = 44
    p = Picture(size, size)
    p.paint(circle(22, 24, 18), SHADOW, soft=4)
    p.paint(circle(22, 22, 18), WHITE)
    p.paint(circle(22, 22, 18).ring(3), rgb("#7C86B8"))
    return p


def tip_drag():
    """A tutorial picture: drag the sleeper by a hand to the door."""
    w, h = 300, 190
    p = Picture(w, h)
    p.paint(box(4, 4, w - 4, h - 4, 20), rgb("#E7ECFF"))
    p.paint(box(4, 130, w - 4, h - 4, 20) & box(4, 4, w - 4, h - 4, 20), rgb("#C9B79C"))
    # The door.
    door = box(222, 36, 278, 140, 6)
    p.paint(door.grown(3), rgb("#5A3A20"))
    p.paint(door, vertical(rgb("#C98A52"), rgb("#A86A38"), 36, 140))
    p.paint(circle(266, 92, 4), rgb("#FFD45A"))
    # The sleeper lying on the floor.
    body = capsule(40, 124, 110, 124, 13)
    head = circle(28, 118, 15)
    p.paint((body | head).grown(3), rgb("#3A3F6E"))
    p.paint(body, rgb("#6D7CF0"))
    p.paint(head, rgb("#FFDDBF"))
    p.paint(arc(24, 118, 5, 2.5, 20, 160), rgb("#4A3426"))
    # The drag: a dashed arrow towards the door.
    for i in range(5):
        x = 122 + i * 17
        p.paint(capsule(x, 96 - i * 3, x + 8, 95 - i * 3 - 1.5, 3), rgb("#F25A55"))
    p.paint(polygon([(206, 70), (216, 84), (196, 88)]), rgb("#F25A55"))
    # A small hand holding the sleeper's arm.
    shape = hand_shape(0.42, 78, 88)
    p.paint(shape.grown(2.5), rgb("#2B2B48"))
    p.paint(shape, rgb("#FFE6CC"))
    return p


def age_icon(rating):
    """The age-rating badge the launch screen and the overlay buttons show ("8+", "12+", "16+")."""
    w, h = 96, 120
    p = Picture(w, h)
    fill = {8: rgb("#3DB86B"), 12: rgb("#2F8EE0"), 16: rgb("#F0A020")}.get(rating, rgb("#888888"))
    shield = polygon([(8, 10), (88, 10), (88, 66), (48, 112), (8, 66)])
    p.paint(shield.grown(4), WHITE)
    p.paint(shield, fill)
    text = str(rating) + "+"
    glyph_w, gap, t = 18, 6, 3.6
    total = len(text) * glyph_w + (len(text) - 1) * gap
    x = (w - total) / 2.0
    for ch in text:
        p.paint(_glyph(ch, x, 30, glyph_w, 34, t), WHITE)
        x += glyph_w + gap
    p.paint(capsule(30, 84, 66, 84, 2.5), rgb("#FFFFFF", 0.8))
    return p


def _glyph(ch, x, y, w, h, t):
    """A digit or '+' drawn with round strokes."""
    m = y + h / 2.0
    b = y + h
    if ch == "+":
        return capsule(x, m, x + w, m, t) | capsule(x + w / 2, m - w / 2, x + w / 2, m + w / 2, t)
    if ch == "1":
        return capsule(x + w * 0.6, y, x + w * 0.6, b, t) | capsule(x + w * 0.6, y, x + w * 0.15, y + h * 0.25, t)
    if ch == "2":
        return (arc(x + w / 2, y + w / 2, w / 2, 2 * t, 180, 360 + 20) | capsule(x + w * 0.97, y + w * 0.62, x, b, t)
                | capsule(x, b, x + w, b, t))
    if ch == "6":
        return (circle(x + w / 2, b - w / 2, w / 2).ring(2 * t) |
                arc(x + w / 2, b - w / 2, w / 2, 2 * t, 180, 200) | capsule(x, b - w / 2, x + w * 0.75, y, t))
    if ch == "8":
        return circle(x + w / 2, y + h * 0.26, h * 0.24).ring(2 * t) | circle(x + w / 2, b - h * 0.26,
                                                                             h * 0.26).ring(2 * t)
    raise ValueError("no glyph for " + ch)


def privacy_button():
    """The privacy-agreement overlay button: a shield with a tick."""
    w = h = 96
    p = round_button(w)
    shield = polygon([(28, 24), (68, 24), (68, 50), (48, 74), (28, 50)])
    p.paint(shield, rgb("#3E9BF0"))
    p.paint(capsule(38, 47, 46, 55, 4) | capsule(46, 55, 60, 38, 4), WHITE)
    return p


def desktop_button():
    """The add-to-desktop overlay button: a phone with a plus."""
    p = round_button(96)
    p.paint(box(32, 18, 64, 76, 7), INK)
    p.paint(box(36, 26, 60, 64, 3), rgb("#DDE7FF"))
    p.paint(capsule(48, 36, 48, 54, 3.5) | capsule(39, 45, 57, 45, 3.5), rgb("#3FC26A"))
    return p


def more_games_button():
    """The more-games overlay button: four tiles."""
    p = round_button(96)
    colours = (rgb("#F25A55"), rgb("#FFB830"), rgb("#3FC26A"), rgb("#3E9BF0"))
    for i, (x, y) in enumerate(((28, 24), (50, 24), (28, 46), (50, 46))):
        p.paint(box(x, y, x + 18, y + 18, 5), colours[i])
    return p


def cancel_account_button():
    """The account-cancellation overlay button: a person with a minus."""
    p = round_button(96)
    p.paint(circle(44, 34, 11) | (circle(44, 74, 24) & box(10, 50, 80, 68)), INK)
    p.paint(circle(64, 60, 12), rgb("#F25A55"))
    p.paint(capsule(58, 60, 70, 60, 2.5), WHITE)
    return p


# Each picture: its path under the output folder and the function that draws it.
PICTURES = [
    ("textures/ui/bg_night.png", bg_night),
    ("textures/ui/card_window.png", lambda: card(560, 400)),
    ("textures/ui/card_result.png", lambda: card(600, 720)),
    ("textures/ui/card_start.png", lambda: card(600, 520)),
    ("textures/ui/card_lead.png", lambda: card(680, 300)),
    ("textures/ui/btn_yellow.png", lambda: button(300, 104, BUTTON_COLOURS["yellow"])),
    ("textures/ui/btn_green.png", lambda: button(300, 104, BUTTON_COLOURS["green"])),
    ("textures/ui/btn_blue.png", lambda: button(300, 104, BUTTON_COLOURS["blue"])),
    ("textures/ui/btn_red.png", lambda: button(300, 104, BUTTON_COLOURS["red"])),
    ("textures/ui/btn_small_blue.png", lambda: button(200, 84, BUTTON_COLOURS["blue"])),
    ("textures/ui/btn_small_green.png", lambda: button(200, 84, BUTTON_COLOURS["green"])),
    ("textures/ui/btn_small_red.png", lambda: button(200, 84, BUTTON_COLOURS["red"])),
    ("textures/ui/pill_dark.png", lambda: dark_bar(230, 72, 0.5)),
    ("textures/ui/hint_dark.png", lambda: hint_back(420, 92)),
    ("textures/ui/list_bg.png", list_back),
    ("textures/ui/hud_restart.png", lambda: hud_icon("restart")),
    ("textures/ui/hud_home.png", lambda: hud_icon("home")),
    ("textures/ui/hud_clear.png", lambda: hud_icon("clear")),
    ("textures/ui/hud_skip.png", lambda: hud_icon("skip")),
    ("textures/ui/hud_sound.png", lambda: hud_icon("sound")),
    ("textures/ui/icon_mute.png", icon_mute),
    ("textures/ui/btn_close.png", close_button),
    ("textures/ui/meter_track.png", meter_track),
    ("textures/ui/meter_fill.png", meter_fill),
    ("textures/ui/icon_bell.png", icon_bell),
    ("textures/ui/tile.png", tile),
    ("textures/ui/tile_shade.png", tile_shade),
    ("textures/ui/lock.png", lock),
    ("textures/ui/hand.png", hand),
    ("textures/ui/portrait_sleep.png", lambda: portrait(False)),
    ("textures/ui/portrait_awake.png", lambda: portrait(True)),
    ("textures/ui/video.png", video_marker),
    ("textures/ui/stars3.png", stars3),
    ("textures/ui/ribbon_red.png", lambda: ribbon(rgb("#FF7A70"), rgb("#E0474A"), rgb("#A8303A"))),
    ("textures/ui/ribbon_blue.png", lambda: ribbon(rgb("#7FB8FF"), rgb("#3E7FE0"), rgb("#2A56A8"))),
    ("textures/ui/spark.png", spark),
    ("textures/ui/knob.png", knob),
    ("textures/ui/tip_drag.png", tip_drag),
    # The publishing layer loads these by resource path ("zk/texture/…").
    ("resources/zk/texture/icon8.png", lambda: age_icon(8)),
    ("resources/zk/texture/icon12.png", lambda: age_icon(12)),
    ("resources/zk/texture/icon16.png", lambda: age_icon(16)),
    ("resources/zk/texture/btn_yinsixieyi.png", privacy_button),
    ("resources/zk/texture/btn_zhuomian.png", desktop_button),
    ("resources/zk/texture/gengduo.png", more_games_button),
    ("resources/zk/texture/btn_zhuxiao.png", cancel_account_button),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="the content folder")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    parser.add_argument("--only", default="", help="draw only pictures whose path contains this text")
    args = parser.parse_args()
    outputs = {path: draw() for path, draw in PICTURES if not args.only or args.only in path}
    sizes = {path: (picture.w, picture.h) for path, picture in outputs.items()}
    outputs = {path: png_bytes(p.w, p.h, p.rgba()) for path, p in outputs.items()}
    return write_or_check(outputs, args.out, args.check,
                          lambda path, data: "%-44s %4d×%-4d %6d bytes" % ((path,) + sizes[path] + (len(data),)))

if __name__ == "__main__":
    sys.exit(main())
