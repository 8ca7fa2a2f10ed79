#!/usr/bin/env python3
"""Draws every image the installer embeds and writes them to resources/images/.

Run from anywhere:  python3 tools/gen_assets.py [output folder]
Only the standard library is used: a small rasteriser built on signed distance functions gives
anti-aliased edges (coverage = 0.5 - distance, clamped), gradients are evaluated per pixel and
quantised with a 4x4 ordered dither, soft shadows are box-blurred masks.  The output is
deterministic, so a re-run leaves the committed files unchanged.

Images and their cells (x, y, width, height in pixels; strips are read from left to right):

  shadow.png           200x200  black drop shadow for a window placed at (15, 14) inside it; centre
                                (15, 14)-(185, 186) fully transparent; stretch it as a nine-grid with the
                                centre {left 18, top 18, right 164, bottom 164}.  Peak alpha next to the
                                window: left 100, top 86, right 137, bottom 137; 0 at the image border.
  msgbox_strip.png       2x160  message-box background: rows 0-96 white, alpha 58 -> 234; rows 97-128
                                near white (252,253,254) -> (254,255,255), alpha 234 -> 240; row 129 a
                                light line at alpha 250; row 130 white at alpha 165; rows 131-159
                                (252,253,254) at alpha 204.
  msgbox_icons.png      200x40  five 40x40 icons at x 0, 40, 80, 120, 160 for the icon kinds 16 (error),
                                48 (exclamation), 32 (question), 64 (information), 128 (shield: the
                                program's own notice icon).
  caption_sprite.png    729x20  caption-button glyphs, white on transparent; every cell starts at row 2
  caption_sprite.bin            and is 19 rows high (row 20 lies outside the image); the .bin is the
                                same PNG without its 8-byte signature (that is what the program embeds).
                                cells (normal, hover, pressed x):  close 0/40/80 (39 wide);
                                maximise 120/149/178, restore 207/236/265, minimise 294/323/352,
                                kind 32 menu 381/410/439, kind 64 skin 468/497/526, kind 128 settings
                                555/584/613, kind 256 help 642/671/700 (28 wide).
  skin_button.png        55x28  skinned message-box button: four 13x28 cells at x 0 normal, 14 hover and
                                focused, 28 pressed, 42 spare (pale); face rows 0-22, shadow rows 23-25,
                                rows 26-27 transparent; nine-grid centre of a cell x 5, y 5, w 3, h 15.
  menu_check.png         20x20  slate-grey tick of a checked menu row, transparent background.
  main_artwork.png     520x415  main window background: blue header (y 0-224) with emblem and word mark
                                inside (35, 65, 450, 120), light body from y 225, folder row band from
                                y 381.  Opaque everywhere.
  Skin kit of the main window's controls (horizontal strips of equal cells, no gaps):
  install_button.png   896x37   4 cells 224x37: normal, hover, pressed, disabled.
  dir_button.png       416x23   4 cells 104x23: normal, hover, pressed, disabled.
  checkbox.png          60x15   4 cells 15x15: unchecked, unchecked hover, checked, checked hover.
  dir_toggle.png        68x17   4 cells 17x17: folded, folded hover, unfolded (selected),
                                unfolded hover.
  min_button.png        54x18   3 cells 18x18: normal, hover, pressed.
  close_button.png      54x18   3 cells 18x18: normal, hover, pressed.
  separator.png         504x1   folder-row separator line, fading out at both ends.
  edit_frame.png        48x23   2 cells 24x23: normal, focused; nine-grid centre of a cell
                                {left 4, top 4, right 20, bottom 19}.
  app_icon.ico    16/32/48/256  the program's icon: the artwork's emblem (white tile, blue Q ring, golden
                                star); 16, 32 and 48 as 32-bit bitmaps with their mask, 256 as a PNG.
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# Colours


def rgb(hex_text, alpha=1.0):
    """'#RRGGBB' -> (r, g, b, a) with channels in 0..1."""
    h = hex_text.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def rgb8(r, g, b, alpha=1.0):
    return (r / 255.0, g / 255.0, b / 255.0, alpha)


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def with_alpha(colour, alpha):
    return (colour[0], colour[1], colour[2], alpha)


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def smoothstep(e0, e1, v):
    t = clamp01((v - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


# ---------------------------------------------------------------------------------------------
# Paints: a colour tuple, or a function (x, y) -> colour


def stops_at(stops, t):
    t = clamp01(t)
    for i in range(1, len(stops)):
        if t <= stops[i][0]:
            t0, c0 = stops[i - 1]
            t1, c1 = stops[i]
            return mix(c0, c1, 0.0 if t1 == t0 else (t - t0) / (t1 - t0))
    return stops[-1][1]


def linear(x0, y0, x1, y1, stops):
    """Linear gradient from (x0, y0) to (x1, y1); stops are (position 0..1, colour)."""
    dx, dy = x1 - x0, y1 - y0
    k = 1.0 / (dx * dx + dy * dy)
    if len(stops) == 2:
        (_, c0), (_, c1) = stops
        return lambda x, y: mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) * k))
    return lambda x, y: stops_at(stops, ((x - x0) * dx + (y - y0) * dy) * k)


def radial(cx, cy, r, stops):
    return lambda x, y: stops_at(stops, math.hypot(x - cx, y - cy) / r)


# ---------------------------------------------------------------------------------------------
# Shapes: a signed distance function (negative inside) and a bounding box (x0, y0, x1, y1)


class Shape:
    def __init__(self, sd, box):
        self.sd = sd
        self.box = box

    def __or__(self, other):  # union
        a, b = self.sd, other.sd
        return Shape(lambda x, y: min(a(x, y), b(x, y)), union_box(self.box, other.box))

    def __and__(self, other):  # intersection
        a, b = self.sd, other.sd
        return Shape(lambda x, y: max(a(x, y), b(x, y)), meet_box(self.box, other.box))

    def __sub__(self, other):  # difference
        a, b = self.sd, other.sd
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.box)

    def grown(self, r):
        a = self.sd
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: a(x, y) - r, (x0 - r, y0 - r, x1 + r, y1 + r))

    def outline(self, width):
        """A band of the given width centred on the shape's edge."""
        a = self.sd
        h = width / 2.0
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: abs(a(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def moved(self, dx, dy):
        a = self.sd
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: a(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def union_box(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def meet_box(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def union(*shapes):
    result = shapes[0]
    for s in shapes[1:]:
        result = result | s
    return result


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    # Approximate distance (exact on the axes), good enough for soft or small shapes.
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def rect(x0, y0, x1, y1):
    return round_rect(x0, y0, x1, y1, 0.0)


def round_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def sd(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        if qx > 0.0 and qy > 0.0:
            return math.hypot(qx, qy) - r
        return (qx if qx > qy else qy) - r
    return Shape(sd, (x0, y0, x1, y1))


def segment(ax, ay, bx, by, r):
    """A stroke from a to b with round caps, r = half the stroke width."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-12

    def sd(x, y):
        px, py = x - ax, y - ay
        h = (px * dx + py * dy) / ll
        h = 0.0 if h < 0.0 else (1.0 if h > 1.0 else h)
        return math.hypot(px - dx * h, py - dy * h) - r
    return Shape(sd, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polyline(points, r):
    return union(*[segment(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], r)
                   for i in range(len(points) - 1)])


def arc(cx, cy, radius, a0, a1, r):
    """A stroke along a circle from angle a0 to a1 (degrees, clockwise on screen, 0 = right),
    round caps, r = half the stroke width."""
    t0 = math.radians(a0)
    span = math.radians(a1 - a0)
    e0 = (cx + radius * math.cos(t0), cy + radius * math.sin(t0))
    e1 = (cx + radius * math.cos(t0 + span), cy + radius * math.sin(t0 + span))
    two_pi = 2.0 * math.pi

    def sd(x, y):
        t = (math.atan2(y - cy, x - cx) - t0) % two_pi
        if t <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - r
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - r
    R = radius + r
    return Shape(sd, (cx - R, cy - R, cx + R, cy + R))


def ring(cx, cy, radius, r):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - r,
                 (cx - radius - r, cy - radius - r, cx + radius + r, cy + radius + r))


def polygon(points):
    """Exact signed distance to a simple polygon."""
    n = len(points)

    def sd(x, y):
        vx, vy = points[0]
        d = (x - vx) ** 2 + (y - vy) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            ix, iy = points[i]
            jx, jy = points[j]
            ex, ey = jx - ix, jy - iy
            wx, wy = x - ix, y - iy
            h = (wx * ex + wy * ey) / (ex * ex + ey * ey)
            h = 0.0 if h < 0.0 else (1.0 if h > 1.0 else h)
            bx, by = wx - ex * h, wy - ey * h
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= iy
            c2 = y < jy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(sd, (min(xs), min(ys), max(xs), max(ys)))


def star(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        a = math.radians(rotation + i * 180.0 / points)
        rr = outer if i % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


def half_plane_below(fn, x0, x1, y1):
    """Everything below the curve y = fn(x), for x0 <= x < x1 (vertical distance; soft enough
    for gentle curves)."""
    def sd(x, y):
        slope = (fn(x + 0.5) - fn(x - 0.5))
        return (fn(x) - y) / math.sqrt(1.0 + slope * slope)
    return Shape(sd, (x0, min(fn(x0 + i) for i in range(int(x1 - x0))) - 2, x1, y1))


# ---------------------------------------------------------------------------------------------
# Canvas: premultiplied RGBA floats


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [0.0] * (width * height * 4)

    def _blend(self, i, c, a):
        if a <= 0.0:
            return
        px = self.px
        k = 1.0 - a
        px[i] = c[0] * a + px[i] * k
        px[i + 1] = c[1] * a + px[i + 1] * k
        px[i + 2] = c[2] * a + px[i + 2] * k
        px[i + 3] = a + px[i + 3] * k

    def fill(self, shape, paint, alpha=1.0):
        x0, y0, x1, y1 = shape.box
        x0 = max(0, int(math.floor(x0 - 1)))
        y0 = max(0, int(math.floor(y0 - 1)))
        x1 = min(self.w, int(math.ceil(x1 + 1)))
        y1 = min(self.h, int(math.ceil(y1 + 1)))
        sd = shape.sd
        fixed = paint if isinstance(paint, tuple) else None
        w = self.w
        for y in range(y0, y1):
            fy = y + 0.5
            for x in range(x0, x1):
                fx = x + 0.5
                d = sd(fx, fy)
                if d >= 0.5:
                    continue
                cov = 1.0 if d <= -0.5 else 0.5 - d
                c = fixed or paint(fx, fy)
                self._blend((y * w + x) * 4, c, cov * c[3] * alpha)

    def fill_all(self, paint, x0=0, y0=0, x1=None, y1=None):
        self.fill(rect(x0, y0, self.w if x1 is None else x1, self.h if y1 is None else y1), paint)

    def put_mask(self, mask, paint, alpha=1.0, dx=0, dy=0):
        """Composites a coverage mask (same size as the canvas) in the given paint."""
        fixed = paint if isinstance(paint, tuple) else None
        w, h = self.w, self.h
        m = mask.a
        for y in range(h):
            sy = y - dy
            if sy < 0 or sy >= h:
                continue
            for x in range(w):
                sx = x - dx
                if sx < 0 or sx >= w:
                    continue
                v = m[sy * w + sx]
                if v <= 0.0:
                    continue
                c = fixed or paint(x + 0.5, y + 0.5)
                self._blend((y * w + x) * 4, c, v * c[3] * alpha)

    def draw(self, other, ox, oy):
        """Composites another canvas over this one at (ox, oy)."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                j = (y * other.w + x) * 4
                a = other.px[j + 3]
                if a <= 0.0:
                    continue
                i = (ty * self.w + tx) * 4
                k = 1.0 - a
                p = self.px
                p[i] = other.px[j] + p[i] * k
                p[i + 1] = other.px[j + 1] + p[i + 1] * k
                p[i + 2] = other.px[j + 2] + p[i + 2] * k
                p[i + 3] = a + p[i + 3] * k

    def set_pixel(self, x, y, colour):
        i = (y * self.w + x) * 4
        a = colour[3]
        self.px[i:i + 4] = [colour[0] * a, colour[1] * a, colour[2] * a, a]

    def erase(self, shape):
        """Makes the shape transparent (anti-aliased)."""
        x0, y0, x1, y1 = shape.box
        for y in range(max(0, int(y0 - 1)), min(self.h, int(math.ceil(y1 + 1)))):
            for x in range(max(0, int(x0 - 1)), min(self.w, int(math.ceil(x1 + 1)))):
                d = shape.sd(x + 0.5, y + 0.5)
                if d >= 0.5:
                    continue
                keep = 0.0 if d <= -0.5 else 0.5 + d
                i = (y * self.w + x) * 4
                for k in range(4):
                    self.px[i + k] *= keep

    def rgba8(self, dither=False):
        """Straight-alpha 8-bit RGBA rows."""
        bayer = (0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5)
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for y in range(self.h):
            for x in range(self.w):
                i = (y * self.w + x) * 4
                a = px[i + 3]
                if a <= 0.5 / 255.0:
                    continue
                off = (bayer[(y & 3) * 4 + (x & 3)] + 0.5) / 16.0 if dither else 0.5
                a8 = min(255, int(a * 255.0 + 0.5))
                inv = 1.0 / a
                for k in range(3):
                    v = px[i + k] * inv * 255.0 + off
                    out[i + k] = 0 if v < 0 else (255 if v >= 255.0 else int(v))
                out[i + 3] = a8
        return bytes(out)


class Mask:
    """A single-channel coverage image, for shadows and glows."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.a = [0.0] * (width * height)

    def fill(self, shape, value=1.0):
        x0, y0, x1, y1 = shape.box
        for y in range(max(0, int(y0 - 1)), min(self.h, int(math.ceil(y1 + 1)))):
            for x in range(max(0, int(x0 - 1)), min(self.w, int(math.ceil(x1 + 1)))):
                d = shape.sd(x + 0.5, y + 0.5)
                if d < 0.5:
                    cov = 1.0 if d <= -0.5 else 0.5 - d
                    i = y * self.w + x
                    self.a[i] = self.a[i] + (value * cov) * (1.0 - self.a[i])

    def blur(self, radius):
        """Three box-blur passes each way: close to a Gaussian with sigma ~ radius."""
        r = max(1, int(round(radius * 0.9)))
        for _ in range(3):
            self.a = _box_rows(self.a, self.w, self.h, r)
            self.a = _transpose(_box_rows(_transpose(self.a, self.w, self.h), self.h, self.w, r),
                                self.h, self.w)


def _box_rows(a, w, h, r):
    out = [0.0] * (w * h)
    n = 2 * r + 1
    for y in range(h):
        base = y * w
        row = a[base:base + w]
        acc = 0.0
        for k in range(-r, r + 1):
            if 0 <= k < w:
                acc += row[k]
        for x in range(w):
            out[base + x] = acc / n
            xo = x - r
            xi = x + r + 1
            if 0 <= xo < w:
                acc -= row[xo]
            if 0 <= xi < w:
                acc += row[xi]
    return out


def _transpose(a, w, h):
    out = [0.0] * (w * h)
    for y in range(h):
        for x in range(w):
            out[x * h + y] = a[y * w + x]
    return out


# ---------------------------------------------------------------------------------------------
# PNG


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG; each row gets the filter that compresses it best (smallest sum)."""
    stride = width * 4
    raw = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        best = None
        for ftype in range(5):
            f = _filter_row(ftype, row, prev)
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, ftype, f)
        raw.append(best[1])
        raw += best[2]
        prev = bytearray(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def _filter_row(ftype, row, prev):
    n = len(row)
    out = bytearray(n)
    for i in range(n):
        a = row[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if ftype == 0:
            p = 0
        elif ftype == 1:
            p = a
        elif ftype == 2:
            p = b
        elif ftype == 3:
            p = (a + b) >> 1
        else:
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        out[i] = (row[i] - p) & 0xFF
    return out


def save(canvas, folder, name, dither=False, without_signature=None):
    data = png_bytes(canvas.w, canvas.h, canvas.rgba8(dither))
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
    if without_signature:
        with open(os.path.join(folder, without_signature), 'wb') as f:
            f.write(data[8:])
    print('%-20s %4dx%-4d %7d bytes' % (name, canvas.w, canvas.h, len(data)))


# ---------------------------------------------------------------------------------------------
# Palette shared by the main window and its controls

BLUE_DEEP = rgb('#1458D4')
BLUE_LIGHT = rgb('#3FA4FF')
WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)
GOLD_TOP = rgb('#FFE07A')
GOLD_BOTTOM = rgb('#FFB21E')


def soft_shadow(canvas, shape, blur, colour, alpha, dx=0, dy=0):
    mask = Mask(canvas.w, canvas.h)
    mask.fill(shape)
    mask.blur(blur)
    canvas.put_mask(mask, colour, alpha, dx, dy)


# ---------------------------------------------------------------------------------------------
# Shadow window image


SHADOW_WINDOW = (15, 14, 185, 186)        # where the main window lies inside the image
SHADOW_PEAKS = {'left': 100, 'top': 86, 'right': 137, 'bottom': 137}


def make_shadow():
    """Alpha depends only on the distance to the window rectangle and on the direction, so the
    top/bottom bands are uniform along x and the side bands along y outside the corners: the
    nine-grid stretches them without visible seams."""
    c = Canvas(200, 200)
    L, T, R, B = SHADOW_WINDOW
    margin = {'left': L, 'top': T, 'right': 200 - R, 'bottom': 200 - B}
    for y in range(200):
        fy = y + 0.5
        for x in range(200):
            fx = x + 0.5
            dx = L - fx if fx < L else (fx - R if fx > R else 0.0)
            dy = T - fy if fy < T else (fy - B if fy > B else 0.0)
            if dx <= 0.0 and dy <= 0.0:
                continue
            # weights of the sides this pixel faces
            wx = dx * dx
            wy = dy * dy
            sx = 'left' if fx < L else 'right'
            sy = 'top' if fy < T else 'bottom'
            peak = (SHADOW_PEAKS[sx] * wx + SHADOW_PEAKS[sy] * wy) / (wx + wy)
            span = (margin[sx] * wx + margin[sy] * wy) / (wx + wy)
            d = math.hypot(dx, dy)
            t = d / span
            if t >= 1.0:
                continue
            # a convex fall-off (no hard line along the window), exactly 0 at the image border;
            # scaled so that the pixels touching the window carry the peak
            a = ((1.0 - t) / (1.0 - 0.5 / span)) ** 2.2 * peak / 255.0
            c.set_pixel(x, y, (0.0, 0.0, 0.0, a))
    return c


# ---------------------------------------------------------------------------------------------
# Message box


def make_msgbox_strip():
    c = Canvas(2, 160)
    for y in range(160):
        if y <= 96:
            col = (1.0, 1.0, 1.0, (58 + (234 - 58) * y / 96.0) / 255.0)
        elif y <= 128:
            t = (y - 97) / 31.0
            col = mix(rgb8(252, 253, 254, 234 / 255.0), rgb8(254, 255, 255, 240 / 255.0), t)
        elif y == 129:
            col = rgb8(214, 224, 234, 250 / 255.0)
        elif y == 130:
            col = rgb8(255, 255, 255, 165 / 255.0)
        else:
            col = rgb8(252, 253, 254, 204 / 255.0)
        for x in range(2):
            c.set_pixel(x, y, col)
    return c


def icon_base(c, shape, top, bottom):
    """A glossy icon body: soft shadow, gradient fill, darker rim, highlight on the upper half."""
    soft_shadow(c, shape.moved(0, 1.2), 1.6, BLACK, 0.28)
    x0, y0, x1, y1 = shape.box
    c.fill(shape, linear(0, y0, 0, y1, [(0.0, top), (1.0, bottom)]))
    c.fill(shape.outline(1.0) & shape, mix(bottom, BLACK, 0.18), 0.55)
    gloss = shape.grown(-1.5) & ellipse((x0 + x1) / 2, y0 + (y1 - y0) * 0.18, (x1 - x0) * 0.46,
                                         (y1 - y0) * 0.36)
    c.fill(gloss, linear(0, y0, 0, y0 + (y1 - y0) * 0.55,
                         [(0.0, (1, 1, 1, 0.42)), (1.0, (1, 1, 1, 0.0))]))


def glyph(c, shape, colour=WHITE):
    soft = shape.moved(0, 0.8)
    c.fill(soft, BLACK, 0.16)
    c.fill(shape, colour)


def make_msgbox_icons():
    c = Canvas(200, 40)
    cy = 19.5

    # 16 error: red disc with a white cross
    cx = 20
    icon_base(c, circle(cx, cy, 16.5), rgb('#FF6B6B'), rgb('#D62839'))
    k = 6.2
    glyph(c, segment(cx - k, cy - k, cx + k, cy + k, 2.3) | segment(cx - k, cy + k, cx + k, cy - k, 2.3))

    # 48 exclamation: amber rounded triangle with a dark mark
    cx = 60
    tri = polygon([(cx, 5.0), (cx + 16.0, 32.0), (cx - 16.0, 32.0)]).grown(2.5)
    icon_base(c, tri, rgb('#FFD45C'), rgb('#F29A0E'))
    mark = rgb('#5B3A00')
    c.fill(segment(cx, 13.5, cx, 24.0, 2.1), mark)
    c.fill(circle(cx, 29.3, 2.2), mark)

    # 32 question: blue disc with a white question mark
    cx = 100
    icon_base(c, circle(cx, cy, 16.5), rgb('#5DB2FF'), rgb('#1C68DB'))
    q = arc(cx, cy - 5.0, 5.6, 180.0, 400.0, 2.2) | segment(cx + 5.6 * math.cos(math.radians(40)),
                                                             cy - 5.0 + 5.6 * math.sin(math.radians(40)),
                                                             cx, cy + 4.5, 2.2)
    glyph(c, q | circle(cx, cy + 10.3, 2.4))

    # 64 information: azure disc with a white i
    cx = 140
    icon_base(c, circle(cx, cy, 16.5), rgb('#48CBFA'), rgb('#1183D6'))
    glyph(c, circle(cx, cy - 8.6, 2.6) | segment(cx, cy - 2.5, cx, cy + 9.5, 2.3))

    # 128 the program's notice: green shield with a white tick
    cx = 180
    shield = polygon([(cx - 14.5, 7.0), (cx, 2.5), (cx + 14.5, 7.0), (cx + 14.5, 17.0),
                      (cx + 11.5, 26.0), (cx, 35.5), (cx - 11.5, 26.0), (cx - 14.5, 17.0)]).grown(1.2)
    icon_base(c, shield, rgb('#44DFA0'), rgb('#0E9A66'))
    glyph(c, polyline([(cx - 7.0, cy), (cx - 1.8, cy + 5.5), (cx + 7.5, cy - 5.5)], 2.2))
    return c


# ---------------------------------------------------------------------------------------------
# Caption-button sprite

CAPTION_CELLS = [  # (kind name, normal x, hover x, pressed x, width)
    ('close', 0, 40, 80, 39),
    ('maximise', 120, 149, 178, 28),
    ('restore', 207, 236, 265, 28),
    ('minimise', 294, 323, 352, 28),
    ('menu', 381, 410, 439, 28),
    ('skin', 468, 497, 526, 28),
    ('settings', 555, 584, 613, 28),
    ('help', 642, 671, 700, 28),
]


def caption_glyph(kind, cx, cy):
    """The glyph of one caption button centred on (cx, cy), (cx, cy) being a pixel centre for the
    close cell and a pixel corner horizontally for the others.  Straight strokes are 1 px wide and
    lie on pixel centres so that they stay crisp; diagonals run through pixel centres."""
    if kind == 'close':
        k = 4.0
        return segment(cx - k, cy - k, cx + k, cy + k, 0.7) | segment(cx - k, cy + k, cx + k, cy - k, 0.7)
    frame = lambda r: r - r.grown(-1.0)  # a 1-px frame just inside the rectangle
    if kind == 'maximise':
        box = round_rect(cx - 5.0, cy - 4.5, cx + 5.0, cy + 4.5, 1.0)
        return frame(box) | rect(cx - 5.0, cy - 4.5, cx + 5.0, cy - 2.5)
    if kind == 'restore':
        back = round_rect(cx - 3.0, cy - 5.5, cx + 5.0, cy + 1.5, 1.0)
        front = round_rect(cx - 5.0, cy - 2.5, cx + 3.0, cy + 4.5, 1.0)
        return (frame(back) - front.grown(1.0)) | frame(front) | rect(cx - 5.0, cy - 2.5, cx + 3.0, cy - 0.5)
    if kind == 'minimise':
        return rect(cx - 5.0, cy + 3.5, cx + 5.0, cy + 4.5)
    if kind == 'menu':
        return polyline([(cx - 4.0, cy - 2.0), (cx, cy + 2.0), (cx + 4.0, cy - 2.0)], 0.7)
    if kind == 'skin':
        shirt = polygon([(cx - 2.5, cy - 5.5), (cx - 7, cy - 3.0), (cx - 5.5, cy + 0.5), (cx - 4, cy - 0.5),
                         (cx - 4, cy + 5.5), (cx + 4, cy + 5.5), (cx + 4, cy - 0.5), (cx + 5.5, cy + 0.5),
                         (cx + 7, cy - 3.0), (cx + 2.5, cy - 5.5), (cx + 1.2, cy - 4.0), (cx - 1.2, cy - 4.0)])
        return shirt.outline(1.2)
    if kind == 'settings':
        teeth = union(*[segment(cx + 3.6 * math.cos(math.radians(a)), cy + 3.6 * math.sin(math.radians(a)),
                                cx + 5.4 * math.cos(math.radians(a)), cy + 5.4 * math.sin(math.radians(a)), 1.0)
                        for a in range(0, 360, 45)])
        return (circle(cx, cy, 4.2) | teeth) - circle(cx, cy, 1.9)
    if kind == 'help':
        return (arc(cx, cy - 2.3, 3.0, 180.0, 400.0, 0.75)
                | segment(cx + 3.0 * math.cos(math.radians(40)), cy - 2.3 + 3.0 * math.sin(math.radians(40)),
                          cx, cy + 2.6, 0.75)
                | circle(cx, cy + 5.2, 1.05))
    raise ValueError(kind)


def make_caption_sprite():
    c = Canvas(729, 20)
    top, bottom = 2, 20          # every cell spans rows 2-20 (the last one outside the image)
    for kind, nx, hx, px, w in CAPTION_CELLS:
        for state, x in (('normal', nx), ('hover', hx), ('pressed', px)):
            body = round_rect(x + 0.5, top + 0.5, x + w - 0.5, bottom - 1.5, 3.0)
            if kind == 'close':
                if state == 'hover':
                    c.fill(body, linear(0, top, 0, bottom, [(0, rgb('#F2505A')), (1, rgb('#D92634'))]))
                elif state == 'pressed':
                    c.fill(body, linear(0, top, 0, bottom, [(0, rgb('#C21B28')), (1, rgb('#A3121E'))]))
            elif state == 'hover':
                c.fill(body, WHITE, 0.24)
            elif state == 'pressed':
                c.fill(body, rgb('#0A2A5C'), 0.28)
            g = caption_glyph(kind, x + w / 2.0, (top + bottom - 1) / 2.0)
            if state == 'normal':
                c.fill(g.moved(0, 0.7), BLACK, 0.18)  # a faint shade keeps the glyph readable on light skins
            c.fill(g, WHITE, 0.95 if state == 'normal' else 1.0)
    return c


# ---------------------------------------------------------------------------------------------
# Skinned message-box button: four 13x28 cells


SKIN_CELLS = [  # x, outline, face top, face bottom
    (0, rgb8(139, 159, 181), rgb8(252, 253, 253), rgb8(218, 224, 229)),
    (14, rgb8(23, 173, 244), rgb8(245, 245, 245), rgb8(201, 201, 201)),
    (28, rgb8(141, 150, 160), rgb8(176, 186, 191), rgb8(206, 220, 230)),
    (42, rgb8(174, 188, 203), rgb8(227, 233, 237), rgb8(227, 233, 237)),
]


def make_skin_button():
    c = Canvas(55, 28)
    for x, outline, top, bottom in SKIN_CELLS:
        cell = Canvas(13, 28)
        face = round_rect(0.0, 0.0, 13.0, 23.0, 3.5)
        # a soft shadow just below the face (rows 23-25)
        shade = Mask(13, 28)
        shade.fill(round_rect(0.5, 2.0, 12.5, 24.6, 3.5))
        shade.blur(0.9)
        for yy in range(26, 28):
            for xx in range(13):
                shade.a[yy * 13 + xx] = 0.0
        cell.put_mask(shade, rgb('#1A2B40'), 0.30)
        cell.erase(face)
        cell.fill(face, outline)
        inner = round_rect(1.0, 1.0, 12.0, 22.0, 2.6)
        cell.fill(inner, linear(0, 1, 0, 22, [(0.0, top), (1.0, bottom)]))
        if x != 28:
            cell.fill(round_rect(1.0, 1.0, 12.0, 22.0, 2.6).outline(1.0) & inner & rect(0, 0, 13, 8),
                      WHITE, 0.55)
        c.draw(cell, x, 0)
    return c


# ---------------------------------------------------------------------------------------------
# Menu check image


def make_menu_check():
    c = Canvas(20, 20)
    c.fill(polyline([(3.5, 8.8), (8.0, 13.8), (16.2, 5.2)], 1.05), rgb8(110, 122, 135))
    return c


# ---------------------------------------------------------------------------------------------
# Main window artwork


ART_W, ART_H = 520, 415
HEADER_H = 225
FOLDER_ROW_Y = 381


def word_mark(x, baseline, h, cap, stroke):
    """'Qorvane' as a rounded geometric word mark; returns (shape, width)."""
    r = stroke / 2.0
    gap = stroke * 0.95
    parts = []

    # Q
    rq = cap / 2.0 - r
    cx, cy = x + cap / 2.0, baseline - cap / 2.0
    parts.append(ring(cx, cy, rq, r))
    parts.append(segment(cx + rq * 0.28, cy + rq * 0.30, cx + rq * 0.98, cy + rq * 1.02, r))
    x += cap + gap
    # o
    ro = h / 2.0 - r
    parts.append(ring(x + h / 2.0, baseline - h / 2.0, ro, r))
    x += h + gap
    # r
    sx = x + r
    rr = h * 0.42
    parts.append(segment(sx, baseline - h + r, sx, baseline - r, r))
    parts.append(arc(sx + rr, baseline - h + r + rr, rr, 180.0, 292.0, r))
    x += rr * 1.5 + stroke + gap * 0.6
    # v
    vw = h * 0.92
    parts.append(polyline([(x + r, baseline - h + r), (x + vw / 2.0, baseline - r),
                           (x + vw - r, baseline - h + r)], r))
    x += vw + gap
    # a
    parts.append(ring(x + h / 2.0, baseline - h / 2.0, ro, r))
    parts.append(segment(x + h - r, baseline - h + r, x + h - r, baseline - r, r))
    x += h + gap
    # n
    nw = h * 0.88
    ra = nw / 2.0 - r
    top = baseline - h + r
    parts.append(segment(x + r, top, x + r, baseline - r, r))
    parts.append(arc(x + nw / 2.0, top + ra, ra, 180.0, 360.0, r))
    parts.append(segment(x + nw - r, top + ra, x + nw - r, baseline - r, r))
    x += nw + gap
    # e
    ecx, ecy = x + h / 2.0, baseline - h / 2.0
    parts.append(arc(ecx, ecy, ro, 38.0, 360.0, r))
    parts.append(segment(ecx - ro, ecy, ecx + ro, ecy, r))
    x += h
    return union(*parts), x


def emblem(c, cx, cy, size):
    """App-icon style emblem: a white rounded square with a blue 'Q' ring and a golden star."""
    h = size / 2.0
    tile = round_rect(cx - h, cy - h, cx + h, cy + h, size * 0.24)
    soft_shadow(c, tile, 6.0, rgb('#062A6E'), 0.45, 0, 5)
    emblem_tile(c, tile, cx - h, cy - h, cx + h * 0.4, cy + h)
    emblem_mark(c, cx, cy, size * 0.30, size * 0.105, 1.0, 1.3)


def emblem_tile(c, tile, gx0, gy0, gx1, gy1):
    """The emblem's white tile, its gradient running from (gx0, gy0) to (gx1, gy1)."""
    c.fill(tile, linear(gx0, gy0, gx1, gy1, [(0.0, rgb('#FFFFFF')), (1.0, rgb('#E3F0FF'))]))
    c.fill(tile.outline(1.0) & tile, WHITE, 0.9)


def emblem_mark(c, cx, cy, rq, stroke, shade, star_grow, tail_inside=True):
    """The blue 'Q' ring of radius rq around (cx, cy) and the golden star inside it; `shade` is how
    far below each their shadow lies (0: no shadow).  Without `tail_inside` the Q's tail stops at the
    ring and leaves the star alone."""
    tail = segment(cx + rq * 0.35, cy + rq * 0.38, cx + rq * 1.02, cy + rq * 1.05, stroke / 2.0)
    if not tail_inside:
        tail = tail - circle(cx, cy, rq)
    q = ring(cx, cy, rq, stroke / 2.0) | tail
    if shade:
        c.fill(q.moved(0, shade), rgb('#0B3C8F'), 0.18)
    c.fill(q, linear(cx - rq, cy - rq, cx + rq, cy + rq, [(0.0, BLUE_LIGHT), (1.0, BLUE_DEEP)]))
    st = star(cx, cy + 0.5, rq * 0.62, rq * 0.27).grown(star_grow)
    if shade:
        c.fill(st.moved(0, shade), rgb('#8A4B00'), 0.22)
    c.fill(st, linear(0, cy - rq * 0.6, 0, cy + rq * 0.6, [(0.0, GOLD_TOP), (1.0, GOLD_BOTTOM)]))


def sparkle(c, cx, cy, r, alpha):
    s = polygon([(cx, cy - r), (cx + r * 0.22, cy - r * 0.22), (cx + r, cy), (cx + r * 0.22, cy + r * 0.22),
                 (cx, cy + r), (cx - r * 0.22, cy + r * 0.22), (cx - r, cy), (cx - r * 0.22, cy - r * 0.22)])
    c.fill(circle(cx, cy, r * 0.9), radial(cx, cy, r * 0.9, [(0.0, (1, 1, 1, 0.35)), (1.0, (1, 1, 1, 0.0))]), alpha)
    c.fill(s, WHITE, alpha)


def make_main_artwork():
    c = Canvas(ART_W, ART_H)
    # header: deep blue to azure, lit from the upper right
    c.fill_all(linear(0, 0, ART_W, HEADER_H * 1.3, [(0.0, rgb('#1350CF')), (0.55, rgb('#1F7EF0')),
                                                    (1.0, rgb('#2CB4F6'))]), 0, 0, ART_W, HEADER_H)
    c.fill(circle(430, -40, 230), radial(430, -40, 230, [(0.0, (1, 1, 1, 0.16)), (1.0, (1, 1, 1, 0.0))]))
    c.fill(circle(60, 260, 200), radial(60, 260, 200, [(0.0, rgb('#0A2F8F', 0.35)), (1.0, rgb('#0A2F8F', 0.0))]))
    for cx, cy, r, a in ((488, 18, 92, 0.06), (515, 122, 64, 0.05), (-20, 30, 80, 0.05), (300, -60, 110, 0.04)):
        c.fill(ring(cx, cy, r, 0.6), WHITE, a * 3.0)
        c.fill(circle(cx, cy, r), WHITE, a)
    for cx, cy, r, a in ((28, 44, 5.0, 0.75), (496, 104, 6.0, 0.8), (452, 58, 3.5, 0.6), (236, 28, 3.0, 0.5),
                         (18, 176, 3.5, 0.5), (360, 196, 3.0, 0.45)):
        sparkle(c, cx, cy, r, a)
    # ribbons flowing into the body
    wave1 = half_plane_below(lambda x: 178 + 14 * math.sin(2 * math.pi * x / 560 + 0.9), 0, ART_W, HEADER_H)
    wave2 = half_plane_below(lambda x: 198 + 9 * math.sin(2 * math.pi * x / 430 + 2.6), 0, ART_W, HEADER_H)
    c.fill(wave1 & rect(0, 0, ART_W, HEADER_H), WHITE, 0.07)
    c.fill(wave2 & rect(0, 0, ART_W, HEADER_H), WHITE, 0.09)
    c.fill(half_plane_below(lambda x: 198 + 9 * math.sin(2 * math.pi * x / 430 + 2.6), 0, ART_W,
                            HEADER_H).outline(1.0) & rect(0, 0, ART_W, HEADER_H), WHITE, 0.18)
    # emblem and word mark, centred in the banner frame (35, 65, 450, 120)
    size = 92
    mark, _ = word_mark(0, 0, 30.0, 40.0, 6.4)
    mw = mark.box[2] - mark.box[0]
    total = size + 26 + mw
    left = 35 + (450 - total) / 2.0
    cy = 125
    emblem(c, left + size / 2.0, cy, size)
    mark, _ = word_mark(left + size + 26 - mark.box[0], cy + 17.0, 30.0, 40.0, 6.4)
    c.fill(mark.moved(0, 2.0), rgb('#082C77'), 0.25)
    c.fill(mark, linear(0, cy - 23, 0, cy + 17, [(0.0, WHITE), (1.0, rgb('#DDEFFF'))]))
    # accent line under the word mark
    ux = mark.box[0] + 2
    c.fill(segment(ux, cy + 33, ux + 34, cy + 33, 1.6), GOLD_BOTTOM, 0.95)
    c.fill(segment(ux + 44, cy + 33, mark.box[2] - 2, cy + 33, 0.8), WHITE, 0.35)

    # body: clean white fading to a cool grey, folder row band below
    c.fill_all(linear(0, HEADER_H, 0, FOLDER_ROW_Y, [(0.0, rgb('#FFFFFF')), (1.0, rgb('#F3F6FA'))]),
               0, HEADER_H, ART_W, FOLDER_ROW_Y)
    c.fill_all(rgb('#EDF2F7'), 0, FOLDER_ROW_Y, ART_W, ART_H)
    # soft line where header meets body, and a faint glow below it
    c.fill(rect(0, HEADER_H, ART_W, HEADER_H + 8),
           linear(0, HEADER_H, 0, HEADER_H + 8, [(0.0, rgb('#0B3C8F', 0.10)), (1.0, rgb('#0B3C8F', 0.0))]))
    # a soft pool of shadow under the install button (148, 272, 224, 37)
    pool = Mask(ART_W, ART_H)
    pool.fill(round_rect(168, 290, 352, 312, 11))
    pool.blur(6)
    c.put_mask(pool, rgb('#3A5F8F'), 0.14, 0, 4)
    return c


# ---------------------------------------------------------------------------------------------
# The program's icon: the artwork's emblem as an icon file of four sizes


# size: tile (left, top, right, bottom), corner radius, shadow (blur, drop, alpha) or None, rim alpha,
# Q ring radius, stroke, shade drop, star growth, tail inside the ring.  The small sizes are fitted to
# the pixel grid by hand: ring edges on pixel edges, a full-bleed tile with a blue rim at 16 (it must
# stand out on white), no shades and a star kept clear of the ring and the tail.
ICON_LOOKS = {
    16: ((0.0, 0.0, 16.0, 16.0), 3.5, None, 0.85, 5.0, 2.0, 0.0, 0.15, False),
    32: ((1.0, 1.0, 31.0, 31.0), 7.0, (1.2, 1, 0.30), 0.55, 9.5, 3.0, 0.6, 0.9, True),
    48: ((3.0, 2.0, 45.0, 44.0), 10.0, (2.0, 2, 0.35), 0.35, 12.6, 4.5, 0.8, 1.1, True),
    256: ((16.0, 10.0, 240.0, 234.0), 54.0, (9.0, 7, 0.40), 0.25, 67.2, 23.5, 2.5, 3.5, True),
}


def make_app_icon(size):
    (x0, y0, x1, y1), radius, shadow, rim, rq, stroke, shade, star_grow, tail_inside = ICON_LOOKS[size]
    c = Canvas(size, size)
    tile = round_rect(x0, y0, x1, y1, radius)
    if shadow:
        blur, drop, alpha = shadow
        soft_shadow(c, tile, blur, rgb('#062A6E'), alpha, 0, drop)
    emblem_tile(c, tile, x0, y0, x0 + (x1 - x0) * 0.7, y1)
    c.fill(tile.outline(1.0) & tile, rgb('#5F8FD0'), rim)
    emblem_mark(c, (x0 + x1) / 2.0, (y0 + y1) / 2.0, rq, stroke, shade, star_grow, tail_inside)
    return c


def ico_bytes(canvases):
    """An icon file: each canvas of 256 pixels as a PNG entry, the smaller ones as 32-bit bitmaps
    with their AND mask (set where the pixel is fully transparent)."""
    entries = []
    for c in canvases:
        rgba = c.rgba8()
        if c.w >= 256:
            entries.append((c.w, png_bytes(c.w, c.h, rgba)))
            continue
        colour = bytearray()
        mask_row = ((c.w + 31) // 32) * 4
        mask = bytearray()
        for y in range(c.h - 1, -1, -1):   # bottom-up rows
            bits = bytearray(mask_row)
            for x in range(c.w):
                i = (y * c.w + x) * 4
                r, g, b, a = rgba[i:i + 4]
                colour += bytes((b, g, r, a))
                if a == 0:
                    bits[x >> 3] |= 0x80 >> (x & 7)
            mask += bits
        header = struct.pack('<IiiHHIIiiII', 40, c.w, c.h * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
        entries.append((c.w, header + bytes(colour) + bytes(mask)))
    out = struct.pack('<HHH', 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack('<BBBBHHII', size & 0xFF, size & 0xFF, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(data for _, data in entries)


def save_icon(canvases, folder, name):
    data = ico_bytes(canvases)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
    print('%-20s %-9s %7d bytes' % (name, '/'.join(str(c.w) for c in canvases), len(data)))


# ---------------------------------------------------------------------------------------------
# Skin kit of the main window's controls


def strip(cells):
    w = sum(cell.w for cell in cells)
    c = Canvas(w, cells[0].h)
    x = 0
    for cell in cells:
        c.draw(cell, x, 0)
        x += cell.w
    return c


def make_install_button():
    cells = []
    looks = (  # top, bottom, border, highlight
        (rgb('#45A8FF'), rgb('#1A72F0'), rgb('#145FCC'), 0.35),   # normal
        (rgb('#63B8FF'), rgb('#2C86FA'), rgb('#1A6ADB'), 0.45),   # hover
        (rgb('#1C6EE0'), rgb('#1A64D0'), rgb('#124FA8'), 0.0),    # pressed
        (rgb('#D3DAE2'), rgb('#C3CCD6'), rgb('#B5C0CC'), 0.30),   # disabled
    )
    for top, bottom, border, hl in looks:
        cell = Canvas(224, 37)
        body = round_rect(0.5, 0.5, 223.5, 36.5, 18.0)
        cell.fill(body, border)
        inner = body.grown(-1.0)
        cell.fill(inner, linear(0, 1, 0, 36, [(0.0, top), (1.0, bottom)]))
        if hl:
            cell.fill(inner.outline(1.0) & inner & rect(0, 0, 224, 16),
                      linear(0, 1, 0, 16, [(0.0, (1, 1, 1, hl)), (1.0, (1, 1, 1, 0.0))]))
            cell.fill(inner & rect(0, 0, 224, 20),
                      linear(0, 1, 0, 20, [(0.0, (1, 1, 1, hl * 0.35)), (1.0, (1, 1, 1, 0.0))]))
        else:
            cell.fill(inner.outline(2.0) & inner & rect(0, 0, 224, 10), rgb('#0A3A85'), 0.25)
        cells.append(cell)
    return strip(cells)


def make_dir_button():
    cells = []
    looks = (  # top, bottom, border
        (rgb('#FFFFFF'), rgb('#EEF2F7'), rgb('#B9C6D4')),
        (rgb('#F5FAFF'), rgb('#E3F0FE'), rgb('#3F95F6')),
        (rgb('#DCE9F8'), rgb('#E8F1FB'), rgb('#2F7FE0')),
        (rgb('#F4F6F8'), rgb('#F4F6F8'), rgb('#D6DDE4')),
    )
    for top, bottom, border in looks:
        cell = Canvas(104, 23)
        body = round_rect(0.5, 0.5, 103.5, 22.5, 3.5)
        cell.fill(body, border)
        cell.fill(body.grown(-1.0), linear(0, 1, 0, 22, [(0.0, top), (1.0, bottom)]))
        cells.append(cell)
    return strip(cells)


def tick(cx, cy, scale, r):
    return polyline([(cx - 3.6 * scale, cy + 0.1 * scale), (cx - 1.1 * scale, cy + 2.6 * scale),
                     (cx + 3.7 * scale, cy - 2.6 * scale)], r)


def make_checkbox():
    cells = []
    for checked, hover in ((False, False), (False, True), (True, False), (True, True)):
        cell = Canvas(15, 15)
        box = round_rect(0.5, 0.5, 14.5, 14.5, 3.0)
        if checked:
            top, bottom = (rgb('#5AB2FF'), rgb('#2A84F5')) if hover else (rgb('#3FA0FF'), rgb('#1A70EC'))
            cell.fill(box, linear(0, 0, 0, 15, [(0.0, top), (1.0, bottom)]))
            cell.fill(box.outline(1.0) & box, rgb('#1560CE'), 0.6)
            cell.fill(tick(7.5, 7.6, 1.0, 0.95), WHITE)
        else:
            cell.fill(box, rgb('#3F95F6') if hover else rgb('#A7B5C5'))
            cell.fill(box.grown(-1.0), linear(0, 1, 0, 14, [(0.0, WHITE), (1.0, rgb('#EEF3F8') if not hover
                                                                                    else rgb('#E6F1FE'))]))
        cells.append(cell)
    return strip(cells)


def make_dir_toggle():
    cells = []
    for selected, hover in ((False, False), (False, True), (True, False), (True, True)):
        cell = Canvas(17, 17)
        disc = circle(8.5, 8.5, 7.5)
        if selected:
            top, bottom = (rgb('#5AB2FF'), rgb('#2A84F5')) if hover else (rgb('#3FA0FF'), rgb('#1A70EC'))
            cell.fill(disc, linear(0, 1, 0, 16, [(0.0, top), (1.0, bottom)]))
            chevron = polyline([(5.3, 10.0), (8.5, 6.8), (11.7, 10.0)], 0.95)
            cell.fill(chevron, WHITE)
        else:
            cell.fill(disc, rgb('#3F95F6') if hover else rgb('#A7B5C5'))
            cell.fill(disc.grown(-1.0), rgb('#EAF3FE') if hover else WHITE)
            chevron = polyline([(5.3, 7.2), (8.5, 10.4), (11.7, 7.2)], 0.95)
            cell.fill(chevron, rgb('#1F7BF2') if hover else rgb('#5C6F84'))
        cells.append(cell)
    return strip(cells)


def make_window_button(kind):
    cells = []
    for state in ('normal', 'hover', 'pressed'):
        cell = Canvas(18, 18)
        disc = circle(9, 9, 8.6)
        if kind == 'close' and state != 'normal':
            cell.fill(disc, rgb('#F0434F') if state == 'hover' else rgb('#C8202D'))
        elif state == 'hover':
            cell.fill(disc, WHITE, 0.22)
        elif state == 'pressed':
            cell.fill(disc, rgb('#08275E'), 0.30)
        if kind == 'close':
            k = 3.5
            g = segment(9 - k, 9 - k, 9 + k, 9 + k, 0.75) | segment(9 - k, 9 + k, 9 + k, 9 - k, 0.75)
        else:
            g = rect(5.0, 9.0, 13.0, 10.0)
        if state == 'normal':
            cell.fill(g.moved(0, 1.0), rgb('#082C77'), 0.22)
        cell.fill(g, WHITE)
        cells.append(cell)
    return strip(cells)


def make_separator():
    c = Canvas(504, 1)
    for x in range(504):
        edge = min(x + 0.5, 504 - x - 0.5)
        c.set_pixel(x, 0, with_alpha(rgb('#C9D4E0'), smoothstep(0.0, 60.0, edge)))
    return c


def make_edit_frame():
    cells = []
    for focused in (False, True):
        cell = Canvas(24, 23)
        body = round_rect(0.5, 0.5, 23.5, 22.5, 3.0)
        cell.fill(body, rgb('#3F95F6') if focused else rgb('#BCC8D6'))
        cell.fill(body.grown(-1.0), WHITE)
        if focused:
            cell.fill(body.grown(-1.0).outline(1.0) & body.grown(-1.0), rgb('#3F95F6'), 0.18)
        cells.append(cell)
    return strip(cells)


# ---------------------------------------------------------------------------------------------


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'resources', 'images')
    os.makedirs(out, exist_ok=True)
    save(make_shadow(), out, 'shadow.png')
    save(make_msgbox_strip(), out, 'msgbox_strip.png')
    save(make_msgbox_icons(), out, 'msgbox_icons.png')
    save(make_caption_sprite(), out, 'caption_sprite.png', without_signature='caption_sprite.bin')
    save(make_skin_button(), out, 'skin_button.png')
    save(make_menu_check(), out, 'menu_check.png')
    save(make_main_artwork(), out, 'main_artwork.png', dither=True)
    save(make_install_button(), out, 'install_button.png', dither=True)
    save(make_dir_button(), out, 'dir_button.png')
    save(make_checkbox(), out, 'checkbox.png')
    save(make_dir_toggle(), out, 'dir_toggle.png')
    save(make_window_button('min'), out, 'min_button.png')
    save(make_window_button('close'), out, 'close_button.png')
    save(make_separator(), out, 'separator.png')
    save(make_edit_frame(), out, 'edit_frame.png')
    save_icon([make_app_icon(size) for size in sorted(ICON_LOOKS)], out, 'app_icon.ico')


if __name__ == '__main__':
    main()
