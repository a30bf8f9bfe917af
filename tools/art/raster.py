"""Tiny deterministic raster toolkit for the sprite generators (standard library only;
sidecars are written through tools/repo.py).

Everything here is integer pixel work with no randomness except the seeded `Rng`, so the
same script always writes the same bytes.

Colours are (r, g, b, a) tuples of 0..255 ints; `CLEAR` is (0, 0, 0, 0). A pixel counts as
"opaque" (filled) when its alpha is above 0.

Canvas(w, h, fill=CLEAR)             RGBA image; origin top-left, y grows downward
  .w, .h, .get(x, y)                 size; read a pixel (CLEAR outside)
  .px(x, y, rgba)                    set one pixel (ignored outside; alpha < 255 blends over)
  .rect(x, y, w, h, rgba)            filled rectangle
  .ellipse(cx, cy, rx, ry, rgba)     filled ellipse; centre and radii may be halves (cx=3.5)
  .poly(points, rgba)                filled polygon, even-odd scanline fill at pixel centres
  .line(x0, y0, x1, y1, rgba, width=1)  Bresenham line (width 2+ stamps small squares)
  .capsule(x0, y0, x1, y1, r, rgba)  thick segment with round ends (limbs, tubes)
  .outline(rgba, diagonal=False)     1-px outline into clear pixels that touch filled ones
  .blit(other, x, y)                 composite another canvas over this one
  .flip_x() / .flip_y()              mirrored copies
  .copy(), .crop(x, y, w, h)
  .recolor(fn)                       fn(x, y, rgba) -> rgba for every filled pixel
  .shade_lit(ramp, light=(-1,-1), strength=1.0, bands=None)
                                     re-shade filled pixels of one mass by their distance
                                     from its edge toward the light (upper left by default)
  .dither_rect(x, y, w, h, rgba, level)  ordered-dither fill, level 0..1 covered fraction
  .bbox()                            (x0, y0, x1, y1) of filled pixels, or None
  .opaque_count()
  .scaled(k)                         nearest-neighbour enlargement (previews)

rgb(hexstr, a=255)                   "#c89b5a" -> (200, 155, 90, 255)
mix(c0, c1, t)                       linear blend of two colours
shade(c, f)                          darken (f < 1) or lighten (f > 1) toward black / white
ramp(dark, light, n, mid=None)       n-step palette ramp, optionally through a middle colour
bayer(x, y)                          4x4 ordered-dither threshold in [0, 1)
auto_shade(canvas, ramp, shadow=1)   re-colour one part's mask from a ramp (dark..light):
                                     lit rim up/left, shadow band down/right, base inside
Rng(seed)                            small deterministic PRNG (.random(), .randint(a, b))

strip(frames) -> Canvas              join equal frames left to right
save_png(path, canvas)               8-bit RGBA PNG, straight alpha, zlib level 9
write_sidecar(path, frames=1, pivot=(0.5, 0.5), fps=12, ppu=32, border=None)
                                     the sprite's JSON beside the PNG (docs/art-conventions.md)
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

CLEAR = (0, 0, 0, 0)


# ---------------------------------------------------------------- colours

def rgb(hexstr, a=255):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def _clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(round(v))


def mix(c0, c1, t):
    return tuple(_clamp(a + (b - a) * t) for a, b in zip(c0, c1))


def shade(c, f):
    """f < 1 darkens toward black, f > 1 lightens toward white; alpha is kept."""
    if f <= 1.0:
        return (_clamp(c[0] * f), _clamp(c[1] * f), _clamp(c[2] * f), c[3])
    t = f - 1.0
    return (_clamp(c[0] + (255 - c[0]) * t), _clamp(c[1] + (255 - c[1]) * t),
            _clamp(c[2] + (255 - c[2]) * t), c[3])


def ramp(dark, light, n, mid=None):
    """n colours from dark to light; with `mid`, the ramp bends through it (hue shifting)."""
    if n == 1:
        return [mid or mix(dark, light, 0.5)]
    out = []
    for i in range(n):
        t = i / (n - 1)
        if mid is None:
            out.append(mix(dark, light, t))
        elif t <= 0.5:
            out.append(mix(dark, mid, t * 2))
        else:
            out.append(mix(mid, light, (t - 0.5) * 2))
    return out


_BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def bayer(x, y):
    return (_BAYER4[y & 3][x & 3] + 0.5) / 16.0


def auto_shade(canvas, ramp_colors, shadow=1):
    """Shade one part drawn as a flat mask, light from the upper left: pixels on its top or
    left rim take the lightest colour, `shadow` px along its bottom and right rims the
    second darkest, the rest the middle one. ramp_colors: 3+ colours, dark..light; with 4 or
    more, index 0 is kept for details and deep creases. Alpha is kept."""
    w, h, p = canvas.w, canvas.h, canvas.p
    n = len(ramp_colors)
    light = ramp_colors[-1]
    dark = ramp_colors[1] if n >= 4 else ramp_colors[0]
    base = ramp_colors[(n - 1) // 2 + (1 if n >= 4 else 0)] if n >= 3 else ramp_colors[-1]

    def filled(x, y):
        return 0 <= x < w and 0 <= y < h and p[y * w + x][3] > 0

    out = list(p)
    for y in range(h):
        for x in range(w):
            c = p[y * w + x]
            if not c[3]:
                continue
            up = not filled(x, y - 1)
            left = not filled(x - 1, y)
            down = any(not filled(x, y + k) for k in range(1, shadow + 1))
            right = any(not filled(x + k, y) for k in range(1, shadow + 1))
            thin_h = left and not filled(x + 1, y)
            thin_v = up and not filled(x, y + 1)
            if (up or left) and not (thin_h or thin_v):
                col = light
            elif down or right:
                col = dark
            else:
                col = base
            out[y * w + x] = col[:3] + (c[3],)
    canvas.p = out
    return canvas


class Rng:
    """xorshift32: tiny and the same on every Python."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def random(self):
        return self.next() / 4294967296.0

    def randint(self, a, b):
        return a + self.next() % (b - a + 1)

    def uniform(self, a, b):
        return a + (b - a) * self.random()


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h, fill=CLEAR):
        self.w = int(w)
        self.h = int(h)
        self.p = [fill] * (self.w * self.h)

    # -- pixels
    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.p[y * self.w + x]
        return CLEAR

    def set(self, x, y, rgba):
        """Overwrite a pixel, no blending."""
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y * self.w + x] = tuple(rgba)

    def px(self, x, y, rgba):
        x = int(x)
        y = int(y)
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = rgba[3]
        if a >= 255:
            self.p[y * self.w + x] = tuple(rgba)
        elif a > 0:
            self.p[y * self.w + x] = _over(self.p[y * self.w + x], rgba)

    # -- shapes
    def rect(self, x, y, w, h, rgba):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                self.px(xx, yy, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        """Filled ellipse over the pixels whose centres fall inside it."""
        if rx <= 0 or ry <= 0:
            return
        x0 = int(cx - rx - 1)
        x1 = int(cx + rx + 1)
        y0 = int(cy - ry - 1)
        y1 = int(cy + ry + 1)
        for yy in range(y0, y1 + 1):
            dy = (yy + 0.5 - cy) / ry
            if dy * dy > 1.0:
                continue
            for xx in range(x0, x1 + 1):
                dx = (xx + 0.5 - cx) / rx
                if dx * dx + dy * dy <= 1.0:
                    self.px(xx, yy, rgba)

    def circle(self, cx, cy, r, rgba):
        self.ellipse(cx, cy, r, r, rgba)

    def poly(self, points, rgba):
        """Even-odd scanline fill; a pixel is inside when its centre is."""
        if len(points) < 3:
            return
        ys = [p[1] for p in points]
        y0 = max(0, int(min(ys)) - 1)
        y1 = min(self.h - 1, int(max(ys)) + 1)
        n = len(points)
        for yy in range(y0, y1 + 1):
            sy = yy + 0.5
            xs = []
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay <= sy < by) or (by <= sy < ay):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                xa = xs[i]
                xb = xs[i + 1]
                start = int(-(-(xa - 0.5) // 1))  # first centre >= xa
                for xx in range(start, int(xb + 0.5)):
                    if xa <= xx + 0.5 < xb:
                        self.px(xx, yy, rgba)

    def line(self, x0, y0, x1, y1, rgba, width=1):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx = abs(x1 - x0)
        dy = -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            if width <= 1:
                self.px(x0, y0, rgba)
            else:
                o = (width - 1) // 2
                for yy in range(width):
                    for xx in range(width):
                        self.set(x0 - o + xx, y0 - o + yy, rgba) if rgba[3] >= 255 else \
                            self.px(x0 - o + xx, y0 - o + yy, rgba)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def capsule(self, x0, y0, x1, y1, r, rgba):
        """Pixels whose centres lie within r of the segment (x0,y0)-(x1,y1)."""
        xa = int(min(x0, x1) - r - 1)
        xb = int(max(x0, x1) + r + 1)
        ya = int(min(y0, y1) - r - 1)
        yb = int(max(y0, y1) + r + 1)
        vx = x1 - x0
        vy = y1 - y0
        ll = vx * vx + vy * vy
        rr = r * r
        for yy in range(ya, yb + 1):
            for xx in range(xa, xb + 1):
                px = xx + 0.5 - x0
                py = yy + 0.5 - y0
                t = 0.0 if ll == 0 else max(0.0, min(1.0, (px * vx + py * vy) / ll))
                dx = px - vx * t
                dy = py - vy * t
                if dx * dx + dy * dy <= rr:
                    self.px(xx, yy, rgba)

    def outline(self, rgba, diagonal=False):
        """Paint `rgba` into every clear pixel next to a filled one (4- or 8-neighbour)."""
        w, h, p = self.w, self.h, self.p
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        marks = []
        for y in range(h):
            for x in range(w):
                if p[y * w + x][3] > 0:
                    continue
                for dx, dy in nb:
                    xx = x + dx
                    yy = y + dy
                    if 0 <= xx < w and 0 <= yy < h and p[yy * w + xx][3] > 0:
                        marks.append(y * w + x)
                        break
        for i in marks:
            p[i] = tuple(rgba)
        return self

    def blit(self, other, x, y):
        x = int(x)
        y = int(y)
        for yy in range(other.h):
            ty = y + yy
            if not 0 <= ty < self.h:
                continue
            for xx in range(other.w):
                c = other.p[yy * other.w + xx]
                if c[3]:
                    self.px(x + xx, ty, c)
        return self

    # -- copies
    def copy(self):
        c = Canvas(self.w, self.h)
        c.p = list(self.p)
        return c

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        for yy in range(h):
            for xx in range(w):
                c.p[yy * w + xx] = self.get(x + xx, y + yy)
        return c

    def flip_x(self):
        c = Canvas(self.w, self.h)
        for y in range(self.h):
            row = self.p[y * self.w:(y + 1) * self.w]
            c.p[y * self.w:(y + 1) * self.w] = row[::-1]
        return c

    def flip_y(self):
        c = Canvas(self.w, self.h)
        for y in range(self.h):
            c.p[y * self.w:(y + 1) * self.w] = self.p[(self.h - 1 - y) * self.w:(self.h - y) * self.w]
        return c

    def scaled(self, k):
        c = Canvas(self.w * k, self.h * k)
        for y in range(c.h):
            for x in range(c.w):
                c.p[y * c.w + x] = self.p[(y // k) * self.w + x // k]
        return c

    # -- shading
    def recolor(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                c = self.p[y * self.w + x]
                if c[3]:
                    self.p[y * self.w + x] = tuple(fn(x, y, c))
        return self

    def shade_lit(self, ramp_colors, light=(-1, -1), strength=1.0, bands=None):
        """Shade every filled pixel with `ramp_colors` (dark..light) by how far it sits
        from the mass's edge on the lit side versus the shadow side. Pixels near the edge
        facing the light get the light end, the far side the dark end; a flat body reads
        round. `bands` limits the depth (in px) used for the gradient."""
        w, h, p = self.w, self.h, self.p
        lx, ly = light
        n = len(ramp_colors)
        bb = self.bbox()
        if bb is None:
            return self
        x0, y0, x1, y1 = bb
        cx = (x0 + x1) / 2.0
        cy = (y0 + y1) / 2.0
        hw = max(1.0, (x1 - x0 + 1) / 2.0)
        hh = max(1.0, (y1 - y0 + 1) / 2.0)
        norm = (lx * lx + ly * ly) ** 0.5 or 1.0
        lx /= norm
        ly /= norm
        for y in range(h):
            for x in range(w):
                c = p[y * w + x]
                if not c[3]:
                    continue
                # position inside the box, -1..1, projected on the light direction
                u = ((x + 0.5 - cx) / hw) * lx + ((y + 0.5 - cy) / hh) * ly
                t = 0.5 + 0.5 * u * strength
                if bands:
                    t = round(t * bands) / bands
                t = min(1.0, max(0.0, t))
                i = min(n - 1, int(t * n))
                p[y * w + x] = ramp_colors[i][:3] + (c[3],)
        return self

    def dither_rect(self, x, y, w, h, rgba, level):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                if bayer(xx, yy) < level:
                    self.px(xx, yy, rgba)

    # -- queries
    def bbox(self):
        xs0, ys0, xs1, ys1 = self.w, self.h, -1, -1
        for y in range(self.h):
            for x in range(self.w):
                if self.p[y * self.w + x][3]:
                    if x < xs0:
                        xs0 = x
                    if x > xs1:
                        xs1 = x
                    if y < ys0:
                        ys0 = y
                    if y > ys1:
                        ys1 = y
        if xs1 < 0:
            return None
        return (xs0, ys0, xs1, ys1)

    def opaque_count(self):
        return sum(1 for c in self.p if c[3])


def _over(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return CLEAR
    out = []
    for i in range(3):
        out.append(_clamp((src[i] * sa + dst[i] * da * (1 - sa)) / oa))
    out.append(_clamp(oa * 255))
    return tuple(out)


# ---------------------------------------------------------------- strips and files

def strip(frames):
    """Join equal-size frames left to right into one sheet."""
    if not frames:
        raise ValueError("strip needs at least one frame")
    fw, fh = frames[0].w, frames[0].h
    for f in frames:
        if (f.w, f.h) != (fw, fh):
            raise ValueError("strip frames differ in size: %dx%d vs %dx%d" % (f.w, f.h, fw, fh))
    out = Canvas(fw * len(frames), fh)
    for i, f in enumerate(frames):
        for y in range(fh):
            out.p[y * out.w + i * fw:y * out.w + (i + 1) * fw] = f.p[y * fw:(y + 1) * fw]
    return out


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa = abs(p - a)
    pb = abs(p - b)
    pc = abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(raw_rows, bpp):
    """Pick, per row, the PNG filter with the smallest sum of absolute values (the usual
    heuristic); it keeps the files small without any randomness."""
    out = bytearray()
    prev = bytes(len(raw_rows[0])) if raw_rows else b""
    for row in raw_rows:
        n = len(row)
        cands = []
        cands.append((0, row))
        f1 = bytearray(n)
        f2 = bytearray(n)
        f3 = bytearray(n)
        f4 = bytearray(n)
        for i in range(n):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            x = row[i]
            f1[i] = (x - a) & 0xFF
            f2[i] = (x - b) & 0xFF
            f3[i] = (x - ((a + b) >> 1)) & 0xFF
            f4[i] = (x - _paeth(a, b, c)) & 0xFF
        cands += [(1, f1), (2, f2), (3, f3), (4, f4)]
        best = min(cands, key=lambda fc: (sum(v if v < 128 else 256 - v for v in fc[1]), fc[0]))
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def png_bytes(canvas):
    w, h = canvas.w, canvas.h
    rows = []
    for y in range(h):
        r = bytearray()
        for c in canvas.p[y * w:(y + 1) * w]:
            # fully clear pixels are stored as 0,0,0,0 so stray colour never leaks when
            # the game filters, and so they compress well
            r += bytes(c) if c[3] else b"\0\0\0\0"
        rows.append(bytes(r))
    data = zlib.compress(_filter_rows(rows, 4), 9)
    return (b"\x89PNG\r\n\x1a\n"
            + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + _chunk(b"IDAT", data)
            + _chunk(b"IEND", b""))


def save_png(path, canvas):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(canvas))


def write_sidecar(path, frames=1, pivot=(0.5, 0.5), fps=12, ppu=32, border=None):
    """Write the sprite's JSON; `path` may name the .png or the .json."""
    if path.endswith(".png"):
        path = path[:-4] + ".json"
    d = {"frames": int(frames), "pixelsPerUnit": ppu,
         "pivot": [round(float(pivot[0]), 6), round(float(pivot[1]), 6)], "fps": fps}
    if border is not None:
        d["border"] = [int(b) for b in border]
    repo.write_json(path, d, repo.ONE_LINE)
