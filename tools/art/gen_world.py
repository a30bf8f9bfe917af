#!/usr/bin/env python3
"""Draws Mirage Run's terrain, backgrounds, interface art and pixel font.

Run from the repository root:

    python3 tools/art/gen_world.py            # writes into content/
    python3 tools/art/gen_world.py --out DIR  # writes DIR/sprites/... and DIR/fonts/...
    python3 tools/art/gen_world.py --preview tools/art/preview_world.png

Everything is drawn from code with fixed seeds, so two runs write identical bytes.
Art that the game repeats side by side is drawn on a period one pixel shorter than the
image and then its first column is copied to the end: the left and right columns are the
same, and the repeat shows no seam.
"""

import argparse
import functools
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import repo  # noqa: E402
from raster import (CLEAR, Canvas, mix, rgb, save_png, shade, strip,  # noqa: E402
                    write_sidecar, bayer)

THEMES = ("desert", "tomb", "oasis", "dusk")

# ================================================================ small helpers


def clamp01(t):
    return 0.0 if t < 0 else 1.0 if t > 1 else t


def hash2(x, y, seed=0):
    """Integer hash of a lattice point to [0, 1): order-free, so drawing order never
    changes the result."""
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / 16777216.0


def vnoise(x, y, cell, px, py, seed):
    """Smooth value noise that repeats every px by py pixels (cell must divide neither
    exactly; the lattice wraps by rounding the period to whole cells)."""
    nx = max(1, round(px / cell))
    ny = max(1, round(py / cell)) if py else 0
    fx = x / px * nx
    fy = y / py * ny if py else y / cell
    ix = math.floor(fx)
    iy = math.floor(fy)
    tx = fx - ix
    ty = fy - iy
    tx = tx * tx * (3 - 2 * tx)
    ty = ty * ty * (3 - 2 * ty)

    def at(i, j):
        i %= nx
        if ny:
            j %= ny
        return hash2(i, j, seed)
    a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx
    b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx
    return a + (b - a) * ty


def wave(x, period, k=1, phase=0.0):
    """A sine that repeats exactly `k` times over `period` pixels."""
    return math.sin(2 * math.pi * k * x / period + phase)


def pick(ramp_colors, t):
    t = clamp01(t)
    return ramp_colors[min(len(ramp_colors) - 1, int(t * len(ramp_colors)))]


def dpick(ramp_colors, t, x, y):
    """Like pick, but dithers between neighbouring ramp steps with a 4x4 Bayer pattern
    so gradients stay flat-shaded pixel art instead of smooth blends."""
    t = clamp01(t) * (len(ramp_colors) - 1)
    i = int(t)
    f = t - i
    if i >= len(ramp_colors) - 1:
        return ramp_colors[-1]
    return ramp_colors[i + 1] if bayer(x, y) < f else ramp_colors[i]


def fill_fn(c, fn):
    """Set every pixel from fn(x, y) (None leaves it)."""
    for y in range(c.h):
        for x in range(c.w):
            v = fn(x, y)
            if v is not None:
                c.p[y * c.w + x] = v
    return c


def seal_x(c):
    """Append a copy of column 0: the image repeats with no visible seam and its left
    and right columns match."""
    out = Canvas(c.w + 1, c.h)
    for y in range(c.h):
        row = c.p[y * c.w:(y + 1) * c.w]
        out.p[y * out.w:(y + 1) * out.w] = row + [row[0]]
    return out


def seal_y(c):
    out = Canvas(c.w, c.h + 1)
    out.p = list(c.p) + list(c.p[:c.w])
    return out


def wrapped(period, draw):
    """Call draw(dx) at three offsets so shapes crossing an edge come in on the other."""
    for dx in (-period, 0, period):
        draw(dx)


def outline_wrap(c, color, wrap=True, sides="all"):
    """1-px outline into clear pixels touching filled ones; with wrap, the left and
    right edges are neighbours (for art that repeats)."""
    w, h, p = c.w, c.h, c.p
    marks = []
    for y in range(h):
        for x in range(w):
            if p[y * w + x][3]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if wrap:
                    xx %= w
                if 0 <= xx < w and 0 <= yy < h and p[yy * w + xx][3] > 0:
                    marks.append(y * w + x)
                    break
    for i in marks:
        p[i] = color
    return c


def inner_outline(c, color, wrap=False, skip=None):
    """Paint the outermost ring of filled pixels (an outline that keeps the size)."""
    w, h, p = c.w, c.h, c.p
    marks = []
    for y in range(h):
        for x in range(w):
            if not p[y * w + x][3]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if wrap:
                    xx %= w
                if skip and skip(x, y, dx, dy):
                    continue
                if not (0 <= xx < w and 0 <= yy < h) or p[yy * w + xx][3] == 0:
                    marks.append(y * w + x)
                    break
    for i in marks:
        p[i] = color
    return c


def edge_light(c, light, dark, wrap=False, alpha_min=1):
    """Light the filled pixels whose upper or left neighbour is clear, darken those
    whose lower or right neighbour is clear: light comes from the upper left."""
    w, h, p = c.w, c.h, c.p
    src = list(p)

    def clear(x, y):
        if wrap:
            x %= w
        if not (0 <= x < w and 0 <= y < h):
            return True
        return src[y * w + x][3] < alpha_min
    for y in range(h):
        for x in range(w):
            if src[y * w + x][3] < alpha_min:
                continue
            if light and (clear(x, y - 1) or clear(x - 1, y)):
                p[y * w + x] = light
            elif dark and (clear(x, y + 1) or clear(x + 1, y)):
                p[y * w + x] = dark
    return c


def mask_of(c):
    return [v[3] > 0 for v in c.p]


def tint(c, col, t):
    """Blend every filled pixel toward col by t, keeping alpha."""
    for i, v in enumerate(c.p):
        if v[3]:
            m = mix(v, col, t)
            c.p[i] = (m[0], m[1], m[2], v[3])
    return c


def with_alpha(c, a):
    for i, v in enumerate(c.p):
        if v[3]:
            c.p[i] = (v[0], v[1], v[2], min(v[3], a))
    return c


def disc(c, cx, cy, r, col):
    c.ellipse(cx, cy, r, r, col)


def ring(c, cx, cy, r0, r1, col):
    """Filled ring between radii r0 < r1 (pixel centres)."""
    for y in range(int(cy - r1 - 1), int(cy + r1 + 2)):
        for x in range(int(cx - r1 - 1), int(cx + r1 + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r0 <= d <= r1:
                c.px(x, y, col)


def rrect(c, x, y, w, h, r, col):
    """Filled rectangle with corners rounded by radius r."""
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            dx = max(x + r - (xx + 0.5), 0, (xx + 0.5) - (x + w - r))
            dy = max(y + r - (yy + 0.5), 0, (yy + 0.5) - (y + h - r))
            if dx * dx + dy * dy <= r * r + 0.01:
                c.px(xx, yy, col)


def clear_ellipse(c, cx, cy, rx, ry):
    for y in range(int(cy - ry - 1), int(cy + ry + 2)):
        for x in range(int(cx - rx - 1), int(cx + rx + 2)):
            dx = (x + 0.5 - cx) / rx
            dy = (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1:
                c.set(x, y, CLEAR)


def silhouette(c, col):
    for i, v in enumerate(c.p):
        if v[3]:
            c.p[i] = (col[0], col[1], col[2], v[3])
    return c


# ================================================================ palettes

OUTLINE = rgb("#2a1a2e")      # deep indigo-brown used for every outline
INK = rgb("#1c1430")
WHITE = (255, 255, 255, 255)
CREAM = rgb("#fff3d6")
SAND = [rgb(h) for h in ("#7a4a3a", "#a8663e", "#cc8c50", "#e4b06c", "#f4d08e", "#fce8b4")]
TURQ = [rgb(h) for h in ("#1c5a68", "#23818a", "#34b0aa", "#5fd6c6", "#aef0e0")]
TERRA = [rgb(h) for h in ("#5a2630", "#83373a", "#b0503e", "#d0704a", "#e89868")]
INDIGO = [rgb(h) for h in ("#16122a", "#241c42", "#362a5c", "#4c3c78", "#6a5a98")]
GOLD = [rgb(h) for h in ("#6a3a1c", "#a8621e", "#dc9a2c", "#f6c948", "#fff09a")]
REDS = [rgb(h) for h in ("#5a1428", "#9a1e30", "#d8343a", "#f2663a", "#ffb070")]
GREENS = [rgb(h) for h in ("#1e3a2a", "#2e5a32", "#4a8236", "#78ae3e", "#b2d45a")]
STONE = [rgb(h) for h in ("#2a2236", "#433648", "#5e4c58", "#7e6a6a", "#a08c80", "#c4b09a")]
WOOD = [rgb(h) for h in ("#3a2020", "#5e3426", "#84502e", "#a8703a", "#c8944e")]
ROCK = [rgb(h) for h in ("#3a1a2a", "#5e2430", "#8a3434", "#b24c38", "#d2703e", "#eaa05a")]
BRASS = [rgb(h) for h in ("#4a2a1a", "#7e4e20", "#b47e2a", "#e0b044", "#fae48a")]


# ================================================================ the pixel font
#
# The glyphs are drawn in pixel_font.txt beside this script (its head says how). Cells
# are 8 x 12 with the cap line at row 3 and the baseline at row 10, so lines of text get
# three rows of air.

FONT_CELL_W = 8
FONT_CELL_H = 12
FONT_TOP = 3          # cell row of the cap line
FONT_BASELINE = 10    # cell row just under the last cap row
FONT_SPACE = 4
FONT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pixel_font.txt")


# These are drawn as the mirror image of their partner.
FONT_MIRRORS = {")": "(", "]": "[", "}": "{", ">": "<", "\\": "/"}


def read_glyphs(path):
    """Glyph rows by character from a font file; a fault names the file and line."""
    glyphs, where = {}, {}
    cur = None
    with open(path) as f:
        lines = f.read().splitlines()
    for n, line in enumerate(lines, 1):
        if line.startswith("= "):
            cur = line[2:]
            if len(cur) != 1:
                raise ValueError("%s:%d: a glyph is one character, not %r" % (path, n, cur))
            if cur in glyphs:
                raise ValueError("%s:%d: glyph %r again (first at line %d)" % (path, n, cur, where[cur]))
            glyphs[cur], where[cur] = [], n
        elif line.strip() and cur is not None:
            glyphs[cur].append(line.strip())
    for ch, rows in glyphs.items():
        at = "%s:%d: glyph %r" % (path, where[ch], ch)
        if not 7 <= len(rows) <= 9:
            raise ValueError("%s has %d rows, not 7 to 9" % (at, len(rows)))
        if len({len(r) for r in rows}) != 1:
            raise ValueError("%s has rows of different widths" % at)
        if set("".join(rows)) - set(".#"):
            raise ValueError("%s has characters other than '.' and '#'" % at)
    return glyphs


@functools.lru_cache(maxsize=None)
def parse_font():
    glyphs = read_glyphs(FONT_FILE)
    for ch, src in FONT_MIRRORS.items():
        glyphs[ch] = [r[::-1] for r in glyphs[src]]
    glyphs[" "] = []
    return glyphs


def make_font():
    glyphs = parse_font()
    cols = 16
    n = 95
    rows = (n + cols - 1) // cols
    sheet = Canvas(cols * FONT_CELL_W, rows * FONT_CELL_H)
    advances = []
    for i in range(n):
        ch = chr(32 + i)
        if ch not in glyphs:
            raise ValueError("font is missing %r" % ch)
        g = glyphs[ch]
        cx = (i % cols) * FONT_CELL_W
        cy = (i // cols) * FONT_CELL_H
        width = len(g[0]) if g else 0
        for r, line in enumerate(g):
            for x, v in enumerate(line):
                if v == "#":
                    sheet.set(cx + x, cy + FONT_TOP + r, WHITE)
        advances.append(width + 1 if g else FONT_SPACE)
    meta = {"cellWidth": FONT_CELL_W, "cellHeight": FONT_CELL_H, "columns": cols,
            "firstChar": 32, "baseline": FONT_BASELINE, "advances": advances}
    return sheet, meta


def draw_text(c, x, y, text, col, scale=1, font=None):
    """Draw text with the game font (used for previews and the level buttons)."""
    glyphs = font or parse_font()
    for ch in text:
        g = glyphs.get(ch, [])
        for r, line in enumerate(g):
            for gx, v in enumerate(line):
                if v == "#":
                    c.rect(x + gx * scale, y + r * scale, scale, scale, col)
        x += ((len(g[0]) + 1) if g else FONT_SPACE) * scale
    return x


def text_width(text, scale=1, font=None):
    glyphs = font or parse_font()
    w = 0
    for ch in text:
        g = glyphs.get(ch, [])
        w += ((len(g[0]) + 1) if g else FONT_SPACE) * scale
    return w - scale


# ================================================================ terrain
#
# Ground is drawn on a 31-pixel period and sealed to 32 (see the module note), so the
# top tile, the fill and both edge pieces all read the same texture and line up.

TP = 31   # texture period of a 32-px tile


class Theme:
    """Colours and the texture functions that make one level theme."""

    def __init__(self, name, **kw):
        self.name = name
        self.__dict__.update(kw)


def shadow_under(c, x, y, depth, strength, col=None):
    """Darken `depth` pixels below (x, y) in a dithered fade (a cast shadow)."""
    col = col or INDIGO[1]
    for i in range(depth):
        yy = y + i
        if not 0 <= yy < c.h:
            break
        t = strength * (1 - i / depth)
        if bayer(x, yy) < t + 0.25:
            v = c.get(x, yy)
            if v[3]:
                m = mix(v, col, 0.25 + 0.35 * t)
                c.set(x, yy, m[:3] + (v[3],))


def pebble(c, x, y, rx, ry, ramp3, wrap=None):
    """A small stone lit from the upper left: dark rim, mid body, a highlight pixel."""
    def one(dx):
        c.ellipse(x + dx, y, rx + 0.6, ry + 0.6, ramp3[0])
        c.ellipse(x + dx, y, rx, ry, ramp3[1])
        c.ellipse(x + dx - rx * 0.35, y - ry * 0.35, rx * 0.5, ry * 0.45, ramp3[2])
    if wrap:
        wrapped(wrap, one)
    else:
        one(0)


# ---------------------------------------------------------------- fill textures

def fill_desert(x, y):
    # sandstone strata: broad, nearly level bands with a thin terracotta seam
    band = (y + 1.0 * wave(x, TP, 1) + 0.6 * wave(x, TP, 3, 1.3)) % TP
    cols = [SAND[2], SAND[3], SAND[3], SAND[2], TERRA[3], SAND[2], SAND[3]]
    edges = [0, 5, 9, 14, 20, 22, 27, TP]
    i = 0
    while band >= edges[i + 1]:
        i += 1
    c = cols[i]
    if i in (1, 2, 6) and band - edges[i] < 1:
        c = mix(c, SAND[4], 0.5)          # lit top of a harder layer
    if i == 3 and edges[i + 1] - band < 1:
        c = mix(c, SAND[1], 0.35)
    n = vnoise(x, y, 5, TP, TP, 11)
    if n > 0.78 and bayer(x, y) < 0.5:
        c = shade(c, 0.92)
    return c


def fill_desert_tile(c):
    # a few embedded stones, lit from the upper left
    for x, y, rx, ry in ((6, 13, 1.5, 1), (22, 25, 1, 1)):
        pebble(c, x, y, rx, ry, (mix(SAND[1], SAND[2], 0.4), TERRA[3], SAND[4]), wrap=TP)


def fill_tomb(x, y):
    # big dressed stone blocks, rows of 11, 10 and 10 so the tile repeats in 31
    rows = [(0, 11, 3), (11, 10, 11), (21, 10, 22)]
    for k, (ry, rh, joint) in enumerate(rows):
        if ry <= y < ry + rh:
            break
    ly = y - ry
    lx = (x - joint) % TP
    right = lx >= 16
    bx0 = 0 if not right else 16
    bw = 16 if not right else 15
    ix = lx - bx0
    block = k * 2 + right
    # darker than the slab on top, so the walkable edge stands out in the gloom
    lo, hi = mix(STONE[2], STONE[3], 0.45), mix(STONE[3], STONE[2], 0.2)
    base = [hi, lo, lo, hi, hi, lo][block]
    if ly == rh - 1 or ix == bw - 1:
        return STONE[0]                    # mortar
    if ly == 0 or ix == 0:
        return mix(base, STONE[4], 0.45)   # bevel toward the light
    if ly == rh - 2 or ix == bw - 2:
        return mix(base, STONE[1], 0.5)
    n = vnoise(x, y, 4, TP, TP, 23 + block)
    if n > 0.72 and bayer(x, y) < 0.5:
        return mix(base, STONE[2], 0.4)
    if n < 0.2 and bayer(x, y) < 0.3:
        return mix(base, STONE[5], 0.3)
    return base


def fill_tomb_tile(c):
    # a worn corner on one block
    c.set(17, 12, STONE[2])
    c.set(18, 12, mix(STONE[3], STONE[2], 0.5))


def fill_oasis(x, y):
    # damp sand in soft layers, darker and richer than the open desert
    band = (y + 1.2 * wave(x, TP, 1, 2.0)) % TP
    base = [mix(SAND[2], TERRA[2], 0.35), mix(SAND[1], TERRA[2], 0.3),
            mix(SAND[2], TERRA[2], 0.35), mix(SAND[1], WOOD[2], 0.5)]
    edges = [0, 8, 12, 22, TP]
    i = 0
    while band >= edges[i + 1]:
        i += 1
    c = base[i]
    n = vnoise(x, y, 6, TP, TP, 31)
    if n > 0.7 and bayer(x, y) < 0.55:
        c = mix(c, WOOD[1], 0.35)
    elif n < 0.22 and bayer(x, y) < 0.4:
        c = mix(c, SAND[3], 0.35)
    return c


def fill_oasis_tile(c):
    for x, y, rx, ry in ((8, 20, 1.5, 1), (24, 9, 1, 1)):
        pebble(c, x, y, rx, ry, (WOOD[1], mix(STONE[4], SAND[2], 0.4), SAND[4]), wrap=TP)
    # a root thread
    for x in range(3, 12):
        y = 3 + (x - 3) // 3
        c.set(x, y, WOOD[1])


def fill_dusk(x, y):
    # red rock in level layers; each layer lit on its top edge
    band = (y + 0.8 * wave(x, TP, 1, 0.7) + 0.5 * wave(x, TP, 2, 2.2)) % TP
    cols = [ROCK[3], ROCK[2], ROCK[3], ROCK[2], ROCK[1], ROCK[2]]
    edges = [0, 6, 10, 17, 23, 25, TP]
    i = 0
    while band >= edges[i + 1]:
        i += 1
    c = cols[i]
    if band - edges[i] < 1 and i in (0, 2, 5):
        c = mix(c, ROCK[4], 0.6)
    n = vnoise(x, y, 5, TP, TP, 41)
    if n > 0.76 and bayer(x, y) < 0.5:
        c = mix(c, ROCK[1], 0.5)
    return c


def fill_dusk_tile(c):
    pebble(c, 25, 22, 1.5, 1, (ROCK[1], ROCK[3], ROCK[4]), wrap=TP)


# ---------------------------------------------------------------- surfaces
# A surface paints the top band of a tile over the fill: rows above it are clear.
# It draws onto a TP-wide canvas (column x repeats every TP).

def lip_shadow(c, x, y):
    """Shade the fill just under an overhanging lip: two flat steps, no noise."""
    for i, t in ((0, 0.42), (1, 0.2)):
        v = c.get(x, y + i)
        if v[3]:
            c.set(x, y + i, mix(v, INDIGO[1], t)[:3] + (255,))


def surface_sand(c, th, y0, depth):
    for x in range(TP):
        lip = y0 + depth + round(1.1 * wave(x, TP, 2, 0.5) + 0.7 * wave(x, TP, 5, 1.1))
        for y in range(0, y0):
            c.set(x, y, CLEAR)
        c.set(x, y0, OUTLINE)
        for y in range(y0 + 1, lip):
            if y == y0 + 1:
                col = SAND[5]
            elif y >= lip - 2:
                col = SAND[3]
            else:
                col = SAND[4]
            r = (x + 3 * (y - y0)) % 11
            if y0 + 3 <= y < lip - 2 and r == 0:
                col = SAND[5]
            elif y0 + 3 <= y < lip - 2 and r in (1, 2):
                col = mix(SAND[4], SAND[3], 0.6)
            c.set(x, y, col)
        c.set(x, lip, SAND[1])
        drip = x % 9 in (2, 3) or x % 13 == 7
        if drip:
            c.set(x, lip + 1, SAND[1])
            lip_shadow(c, x, lip + 2)
        else:
            lip_shadow(c, x, lip + 1)


def surface_stone(c, th, y0, depth):
    lip = y0 + depth
    for x in range(TP):
        for y in range(0, y0):
            c.set(x, y, CLEAR)
        c.set(x, y0, OUTLINE)
        for y in range(y0 + 1, lip):
            if y == y0 + 1:
                col = STONE[5]
            elif y == lip - 1:
                col = STONE[2]
            else:
                col = STONE[4]
            c.set(x, y, col)
        # turquoise inlay band cut into the slab face
        c.set(x, y0 + 3, STONE[2])
        c.set(x, y0 + 4, TURQ[3] if (x % 8) in (3, 4) else TURQ[2])
        c.set(x, y0 + 5, TURQ[1])
        c.set(x, lip, OUTLINE)
        lip_shadow(c, x, lip + 1)
    # one slab joint
    for y in range(y0 + 1, lip):
        c.set(20, y, OUTLINE)
        c.set(21, y, STONE[5])


def surface_grass(c, th, y0, depth):
    for x in range(TP):
        lip = y0 + depth + round(1.3 * wave(x, TP, 3, 0.2)) + (1 if x % 5 == 1 else 0)
        for y in range(0, y0):
            c.set(x, y, CLEAR)
        for y in range(y0, lip):
            t = (y - y0) / max(1, lip - y0)
            col = GREENS[4] if y == y0 + 1 else GREENS[3] if t < 0.6 else GREENS[2]
            c.set(x, y, col)
        c.set(x, lip, GREENS[1])
        lip_shadow(c, x, lip + 1)
        c.set(x, y0, OUTLINE)
    # blades sticking up past the surface line; outlined
    for bx, hgt in ((2, 3), (5, 1), (9, 2), (12, 3), (17, 1), (20, 3), (25, 2), (28, 1)):
        for i in range(1, hgt + 1):
            c.set(bx, y0 - i + 1, GREENS[4] if i > 1 else GREENS[3])
        c.set(bx, y0 - hgt, OUTLINE)
        for i in range(1, hgt + 1):
            for s in (-1, 1):
                if c.get(bx + s, y0 - i + 1)[3] == 0:
                    c.set(bx + s, y0 - i + 1, OUTLINE)
    # light flecks and a darker tuft
    for x in (4, 13, 22):
        c.set(x, y0 + 2, rgb("#d8ec8a"))
    for x in (8, 26):
        c.set(x, y0 + 4, GREENS[2])
        c.set(x + 1, y0 + 4, GREENS[2])


def surface_rock(c, th, y0, depth):
    for x in range(TP):
        lip = y0 + depth + round(1.0 * wave(x, TP, 2, 2.0) + 0.8 * wave(x, TP, 4, 0.4))
        for y in range(0, y0):
            c.set(x, y, CLEAR)
        c.set(x, y0, OUTLINE)
        for y in range(y0 + 1, lip):
            col = ROCK[5] if y == y0 + 1 else ROCK[4] if y < lip - 2 else mix(ROCK[4], ROCK[3], 0.5)
            c.set(x, y, col)
        c.set(x, lip, ROCK[1])
        lip_shadow(c, x, lip + 1)
    # a little drifted dust on the top
    for x in (5, 6, 17, 26, 27, 28):
        c.set(x, 2, mix(ROCK[5], SAND[4], 0.5))


THEME = {
    "desert": Theme("desert", fill=fill_desert, decorate=fill_desert_tile, surface=surface_sand,
                    top_y=0, depth=9, edge_light=SAND[5], edge_dark=SAND[1]),
    "tomb": Theme("tomb", fill=fill_tomb, decorate=fill_tomb_tile, surface=surface_stone,
                  top_y=0, depth=9, edge_light=STONE[5], edge_dark=STONE[1]),
    "oasis": Theme("oasis", fill=fill_oasis, decorate=fill_oasis_tile, surface=surface_grass,
                   top_y=3, depth=8, edge_light=SAND[3], edge_dark=WOOD[0]),
    "dusk": Theme("dusk", fill=fill_dusk, decorate=fill_dusk_tile, surface=surface_rock,
                  top_y=0, depth=8, edge_light=ROCK[4], edge_dark=ROCK[0]),
}


def tex_canvas(th, w, h):
    """The theme's earth on a TP x TP period, with its hand-placed stones."""
    base = fill_fn(Canvas(TP, TP), th.fill)
    th.decorate(base)
    c = Canvas(w, h)
    return fill_fn(c, lambda x, y: base.p[(y % TP) * TP + x % TP])


def ground_top(th):
    c = tex_canvas(th, TP, 32)
    th.surface(c, th, th.top_y, th.depth)
    return seal_x(c)


def ground_fill(th):
    return seal_y(seal_x(tex_canvas(th, TP, TP)))


def cut_end(c, bound, side, th, light=True):
    """Clear the pixels outside an end (bound(y) = clear columns from that side), then
    outline the new edge and light it: left ends face the light, right ends the shade."""
    w = c.w
    for y in range(c.h):
        b = bound(y)
        if b is None:
            continue
        for i in range(b):
            x = i if side == "left" else w - 1 - i
            c.set(x, y, CLEAR)
    src = list(c.p)

    def filled(x, y):
        return 0 <= x < w and 0 <= y < c.h and src[y * w + x][3] > 0
    for y in range(c.h):
        for x in range(w):
            if not filled(x, y):
                continue
            out = any(0 <= x + dx < w and 0 <= y + dy < c.h and not filled(x + dx, y + dy)
                      for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if out:
                c.set(x, y, OUTLINE)
    if light:
        src = list(c.p)
        for y in range(c.h):
            b = bound(y)
            if b is None:
                continue
            for k in (1, 2):
                x = b + k if side == "left" else w - 1 - b - k
                v = src[y * w + x] if 0 <= x < w else CLEAR
                if v[3] and v != OUTLINE:
                    if side == "left":
                        c.set(x, y, mix(v, th.edge_light, 0.55 if k == 1 else 0.25))
                    else:
                        c.set(x, y, mix(v, th.edge_dark, 0.5 if k == 1 else 0.25))
    return c


def ground_edge_bound(th, y):
    """Columns cleared at a ground edge: a rounded top corner, a slightly uneven side."""
    t = th.top_y
    if y < t:
        return None if th.name != "oasis" else 6
    r = 5
    if y < t + r:
        dy = t + r - y - 0.5
        return 1 + int(round(r - math.sqrt(max(0.0, r * r - dy * dy))))
    return 1 + (1 if (y // 5) % 3 == 1 else 0)


def ground_edges(th):
    top = ground_top(th)
    left = cut_end(top.copy(), lambda y: ground_edge_bound(th, y), "left", th)
    right = cut_end(top.copy(), lambda y: ground_edge_bound(th, y), "right", th)
    fill = ground_fill(th)
    fl = cut_end(fill.copy(), lambda y: 1 + (1 if (y // 5) % 3 == 1 else 0), "left", th)
    fr = cut_end(fill.copy(), lambda y: 1 + (1 if (y // 5) % 3 == 1 else 0), "right", th)
    return left, right, fl, fr


# ---------------------------------------------------------------- platforms

def darken_down(c, y_from, y_to, col, t_max):
    """Shade rows toward the bottom: the underside of a piece faces away from light."""
    for y in range(y_from, min(c.h, y_to)):
        t = t_max * (y - y_from + 1) / max(1, y_to - y_from)
        for x in range(c.w):
            v = c.get(x, y)
            if v[3] and v != OUTLINE:
                c.set(x, y, mix(v, col, t)[:3] + (v[3],))


def platform_bottom(th, x):
    if th.name == "tomb":
        return 14
    if th.name == "oasis":
        # a clump of earth with roots poking out below
        return 13 + round(1.2 * wave(x, TP, 2, 1.0))
    return 13 + round(1.0 * wave(x, TP, 3, 0.3) + 0.8 * wave(x, TP, 1, 2.0))


def platform_piece(th):
    c = tex_canvas(th, TP, 16)
    darken_down(c, 6, 16, INDIGO[1], 0.45)
    depth = {"desert": 6, "tomb": 6, "oasis": 5, "dusk": 5}[th.name]
    th.surface(c, th, th.top_y, depth)
    for x in range(TP):
        b = platform_bottom(th, x)
        for y in range(b + 1, 16):
            c.set(x, y, CLEAR)
        c.set(x, b, OUTLINE)
    if th.name == "tomb":
        # a carved groove along the underside
        for x in range(TP):
            c.set(x, 11, STONE[1])
            c.set(x, 12, STONE[4] if x % 6 else STONE[1])
            c.set(x, 13, STONE[2])
    if th.name == "oasis":
        for x, ln in ((4, 2), (13, 1), (22, 2)):
            b = platform_bottom(th, x)
            for i in range(1, ln + 1):
                c.set(x, b + i, WOOD[1])
            c.set(x, b + ln + 1, OUTLINE)
            c.set(x - 1, b + 1, OUTLINE)
            c.set(x + 1, b + 1, OUTLINE)
    return seal_x(c)


def platform_cap_bound(th, y, h=16):
    b = platform_bottom(th, 0)
    r = 4
    if y < th.top_y:
        return 7
    yy = y - th.top_y
    if yy < r:
        dy = r - yy - 0.5
        return 1 + int(round(r - math.sqrt(max(0.0, r * r - dy * dy))))
    # the underside tucks in toward the bottom
    under = y - (b - 5)
    return 1 + (max(0, under) * 3 // 2 if under > 0 else 0)


def platform_set(th):
    mid = platform_piece(th)
    left = cut_end(mid.copy(), lambda y: platform_cap_bound(th, y), "left", th)
    right = cut_end(mid.copy(), lambda y: platform_cap_bound(th, y), "right", th)
    return mid, left, right


# ---------------------------------------------------------------- ledges (pass-through)

def ledge_awning(th):
    """Striped cloth over a wooden pole, scalloped at the hem."""
    c = Canvas(TP, 10)
    n = 2
    for x in range(TP):
        k = int(x * n / TP)
        u = x * n / TP - k            # 0..1 across this stripe
        col = TERRA[2] if k % 2 == 0 else CREAM
        hem = 7 + (1 if 0.15 < u < 0.85 else 0) + (1 if 0.3 < u < 0.7 else 0)
        for y in range(3, hem + 1):
            v = col
            if y == 4:
                v = mix(col, WHITE, 0.35)
            elif y >= hem - 1:
                v = shade(col, 0.8)
            if y == 6 and k % 2 == 1 and int(u * 8) % 2 == 0:
                v = TURQ[2]            # stitched trim on the pale stripes
            c.set(x, y, v)
        c.set(x, hem + 1, OUTLINE)
        if u < 1 / 8 or u > 7 / 8:
            c.set(x, hem, OUTLINE)
        # the pole it hangs from
        c.set(x, 0, OUTLINE)
        c.set(x, 1, WOOD[4])
        c.set(x, 2, WOOD[2])
        c.set(x, 3, OUTLINE)
    return seal_x(c)


def ledge_planks(th, wood=WOOD, metal=BRASS, rope=False):
    c = Canvas(TP, 10)
    joints = (9, 24)
    for x in range(TP):
        c.set(x, 0, OUTLINE)
        c.set(x, 1, wood[4])
        for y in range(2, 6):
            grain = (y * 7 + x // 5) % 9 == 0
            c.set(x, y, wood[2] if grain else wood[3])
        c.set(x, 6, wood[1])
        c.set(x, 7, OUTLINE)
        # a support batten under the boards
        if x % 15 in (3, 4, 5, 6):
            c.set(x, 8, wood[1])
            c.set(x, 9, OUTLINE)
            c.set(x - 1 if x % 15 == 3 else x + 1, 8, OUTLINE) if x % 15 in (3, 6) else None
    for j in joints:
        for y in range(1, 7):
            c.set(j, y, OUTLINE)
        c.set(j + 1, 2, wood[4])
        # nails
        c.set(j - 2, 3, metal[3])
        c.set(j + 2, 3, metal[3])
        c.set(j - 2, 4, metal[1])
        c.set(j + 2, 4, metal[1])
    if rope:
        for y in range(1, 7):
            for x in (15, 16):
                c.set(x, y, SAND[4] if (x + y) % 2 else SAND[2])
        c.set(14, 1, OUTLINE)
        c.set(17, 1, OUTLINE)
    return seal_x(c)


def ledge_reeds(th):
    """Bundled reed poles lashed together."""
    c = Canvas(TP, 10)
    for x in range(TP):
        c.set(x, 0, OUTLINE)
        for y, col in ((1, GREENS[4]), (2, GREENS[3]), (3, GREENS[2]), (4, OUTLINE),
                       (5, rgb("#c8b45a")), (6, rgb("#a88e40")), (7, rgb("#7a6230")),
                       (8, OUTLINE)):
            c.set(x, y, col)
        # reed nodes
        if x % 10 == 4:
            for y in (1, 2, 3):
                c.set(x, y, GREENS[1])
            for y in (5, 6, 7):
                c.set(x, y, rgb("#6a5228"))
    for x0 in (8, 23):
        for y in range(1, 9):
            for x in (x0, x0 + 1, x0 + 2):
                c.set(x, y, WOOD[3] if (x + y) % 2 else WOOD[2])
        for y in range(0, 10):
            c.set(x0 - 1, y, OUTLINE) if y > 0 else None
            c.set(x0 + 3, y, OUTLINE) if y > 0 else None
        c.set(x0, 9, OUTLINE)
        c.set(x0 + 1, 9, OUTLINE)
        c.set(x0 + 2, 9, OUTLINE)
        c.set(x0, 0, OUTLINE)
        c.set(x0 + 1, 0, OUTLINE)
        c.set(x0 + 2, 0, OUTLINE)
    return seal_x(c)


def ledge(th):
    if th.name == "desert":
        return ledge_awning(th)
    if th.name == "tomb":
        return ledge_planks(th, wood=[shade(w, 0.85) for w in WOOD], metal=TURQ)
    if th.name == "oasis":
        return ledge_reeds(th)
    return ledge_planks(th, rope=True)


# ---------------------------------------------------------------- moving platform

def moving_platform(th):
    w, h = 96, 16
    c = Canvas(w, h)
    name = th.name
    if name == "oasis":
        # a raft of three lashed logs seen from the side, leaves on top
        for y in range(1, 14):
            for x in range(1, w - 1):
                c.set(x, y, WOOD[3])
        for x in range(1, w - 1):
            c.set(x, 1, WOOD[4])
            c.set(x, 2, WOOD[4] if x % 7 else WOOD[3])
            c.set(x, 6, WOOD[1])
            c.set(x, 7, WOOD[4])
            c.set(x, 12, WOOD[1])
            c.set(x, 13, WOOD[1])
            if (x * 5) % 11 == 0:
                c.set(x, 4, WOOD[2])
                c.set(x, 10, WOOD[2])
        for x0 in (14, 46, 78):
            for y in range(1, 14):
                c.set(x0, y, SAND[4])
                c.set(x0 + 1, y, SAND[2])
                c.set(x0 + 2, y, SAND[4] if y % 2 else SAND[3])
        # log ends: rings
        for yc in (4, 10):
            disc(c, 4, yc + 0.5, 3.2, WOOD[2])
            disc(c, 4, yc + 0.5, 2, SAND[3])
            disc(c, 92, yc + 0.5, 3.2, WOOD[1])
            disc(c, 92, yc + 0.5, 2, SAND[2])
        c.outline(OUTLINE)
    else:
        body = {"desert": SAND, "tomb": STONE, "dusk": ROCK}[name]
        rrect(c, 1, 1, w - 2, h - 2, 3, body[3])
        for x in range(1, w - 1):
            for y in range(1, h - 1):
                if c.get(x, y)[3]:
                    if y <= 2:
                        c.set(x, y, body[5] if name != "dusk" else body[5])
                    elif y >= h - 4:
                        c.set(x, y, body[2] if y < h - 2 else body[1])
        # end blocks in metal
        for x0 in (4, w - 12):
            for x in range(x0, x0 + 8):
                for y in range(3, h - 3):
                    c.set(x, y, BRASS[2] if y > 4 else BRASS[4])
            for y in range(3, h - 3):
                c.set(x0 - 1, y, OUTLINE)
                c.set(x0 + 8, y, OUTLINE)
            c.set(x0 + 2, 7, BRASS[1])
            c.set(x0 + 5, 7, BRASS[1])
            c.set(x0 + 2, 6, BRASS[4])
            c.set(x0 + 5, 6, BRASS[4])
        # carved band with a gem in the middle
        for x in range(14, w - 14):
            c.set(x, 5, body[1])
            c.set(x, 10, body[4] if name != "tomb" else body[5])
        gem = TURQ if name != "dusk" else GOLD
        disc(c, 48, 7.5, 4.6, OUTLINE)
        disc(c, 48, 7.5, 3.6, gem[2])
        disc(c, 47, 6.5, 1.6, gem[4])
        c.set(49, 9, gem[1])
        if name == "tomb":
            # glowing runes either side of the gem
            for x0 in (22, 32, 58, 68):
                for dx, dy in ((0, 0), (1, 1), (2, 0), (1, 2), (1, 3)):
                    c.set(x0 + dx, 6 + dy, TURQ[3])
        c.outline(OUTLINE)
    return c


# ---------------------------------------------------------------- springs and spikes

def coil(c, cx, y_top, y_bot, half):
    """A helical spring seen from the side: bright front strokes, dark back strokes."""
    hgt = y_bot - y_top
    turns = 3
    step = hgt / turns
    for i in range(turns):
        ya = y_top + step * i
        c.line(cx + half, ya + step * 0.5, cx - half, ya + step, BRASS[1])
    for i in range(turns):
        ya = y_top + step * i
        c.line(cx - half, ya, cx + half, ya + step * 0.5, BRASS[3])
        c.px(cx - half, ya, BRASS[4])
        c.px(cx - half + 1, ya, BRASS[4])
    # the coil's ends sit flat on the plates
    c.rect(cx - half, y_bot - 1, half * 2 + 1, 1, BRASS[2])


def spring_frame(th, coil_h):
    c = Canvas(32, 32)
    pad = {"desert": TERRA, "tomb": TURQ, "oasis": GREENS, "dusk": REDS}[th.name]
    base = {"desert": WOOD, "tomb": STONE, "oasis": WOOD, "dusk": STONE}[th.name]
    base_top = 27
    pad_bot = base_top - coil_h
    coil(c, 16, pad_bot, base_top, 6)
    # base plate
    rrect(c, 5, base_top, 22, 4, 1, base[2])
    c.rect(6, base_top, 20, 1, base[4])
    c.rect(6, base_top + 3, 20, 1, base[1])
    # pad on top
    top = pad_bot - 4
    rrect(c, 6, top, 20, 5, 2, pad[2])
    c.rect(7, top, 18, 1, pad[4])
    c.rect(8, top + 1, 4, 1, mix(pad[4], WHITE, 0.4))
    c.rect(7, top + 4, 18, 1, pad[1])
    c.outline(OUTLINE)
    return c


def springs(th):
    # rest, squashed, overshoot, settle
    return strip([spring_frame(th, 9), spring_frame(th, 3), spring_frame(th, 15),
                  spring_frame(th, 11)])


def spikes(th):
    c = Canvas(TP, 16)
    metal = STONE if th.name == "tomb" else [shade(b, 0.95) for b in
                                             (BRASS[0], BRASS[1], BRASS[2], BRASS[3], BRASS[4])]
    n = 4
    for k in range(n):
        cx = (k + 0.5) * TP / n

        def one(dx, cx=cx):
            x0 = cx + dx
            c.poly([(x0 - 3.5, 13), (x0, 1), (x0 + 3.5, 13)], metal[2])
            c.poly([(x0 - 3.5, 13), (x0, 1), (x0 - 0.5, 13)], metal[-1])
            c.poly([(x0 + 0.5, 13), (x0, 3), (x0 + 3.5, 13)], metal[1])
        wrapped(TP, one)
    outline_wrap(c, OUTLINE)
    # base rail
    base = STONE if th.name == "tomb" else WOOD
    for x in range(TP):
        c.set(x, 12, OUTLINE)
        c.set(x, 13, base[3])
        c.set(x, 14, base[2])
        c.set(x, 15, OUTLINE)
        if x % 8 == 4:
            c.set(x, 13, metal[-1])
            c.set(x, 14, metal[1])
    return seal_x(c)


# ================================================================ backgrounds
#
# Layers are 512 wide, drawn on a 511 period and sealed. Far layers are hazier and
# flatter than near ones; nothing in the background gets the dark outline that marks
# things the player can touch.

BW = 511


def vgrad(c, stops, y0=0, y1=None, dither=True):
    """Vertical gradient through (t, colour) stops, banded and dithered like pixel art."""
    y1 = c.h if y1 is None else y1
    n = 24
    cols = []
    for i in range(n):
        t = i / (n - 1)
        for k in range(len(stops) - 1):
            if stops[k][0] <= t <= stops[k + 1][0]:
                u = (t - stops[k][0]) / max(1e-9, stops[k + 1][0] - stops[k][0])
                cols.append(mix(stops[k][1], stops[k + 1][1], u))
                break
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        for x in range(c.w):
            c.set(x, y, dpick(cols, t, x, y) if dither else pick(cols, t))


def glow(c, cx, cy, r, col, strength):
    """Soft round glow in a few dithered steps (for suns and torch light)."""
    for y in range(int(cy - r), int(cy + r) + 1):
        for x in range(int(cx - r), int(cx + r) + 1):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1:
                t = strength * (1 - d) ** 1.5
                step = round(t * 6) / 6
                if bayer(x, y) < (t * 6 - int(t * 6)):
                    step = (int(t * 6) + 1) / 6
                v = c.get(x % c.w, y)
                if v[3] and step > 0:
                    c.set(x % c.w, y, mix(v, col, min(1.0, step))[:3] + (v[3],))


def cloud(c, x, y, w, h, light, mid, dark, seed):
    """A flat-bottomed cumulus: a row of puffs, lit on top, shaded along the base."""
    puffs = []
    k = max(3, w // 10)
    for i in range(k):
        u = (i + 0.5) / k
        px = x + u * w
        ph = h * (0.55 + 0.45 * math.sin(math.pi * u)) * (0.8 + 0.4 * hash2(i, 1, seed))
        puffs.append((px, y + h - ph * 0.5, w / k * 0.9, ph * 0.6))

    def one(dx):
        layer = Canvas(c.w, c.h)
        for px_, py, rx, ry in puffs:
            layer.ellipse(px_ + dx, py, rx, ry, mid)
        for yy in range(int(y + h * 0.75), int(y + h + 4)):
            for xx in range(int(x + dx - 2), int(x + dx + w + 3)):
                layer.set(xx, yy, CLEAR)
        src = list(layer.p)
        for i, v in enumerate(src):
            if not v[3]:
                continue
            xx, yy = i % layer.w, i // layer.w
            up = yy >= 2 and src[i - 2 * layer.w][3] == 0
            dn = yy + 2 < layer.h and src[i + 2 * layer.w][3] == 0
            if dn or yy > y + h * 0.6:
                layer.p[i] = dark
            elif up:
                layer.p[i] = light
        c.blit(layer, 0, 0)
    wrapped(BW, one)


def wisp(c, x, y, w, col, col2):
    def one(dx):
        c.ellipse(x + dx, y, w / 2, 2.2, col)
        c.ellipse(x + dx + w * 0.15, y - 1.5, w / 3.2, 1.6, col2)
    wrapped(BW, one)


def stars(c, y1, seed, bright, dim, count=90):
    for i in range(count):
        x = int(hash2(i, 0, seed) * BW)
        y = int((hash2(i, 1, seed) ** 1.6) * y1)
        col = bright if hash2(i, 2, seed) > 0.7 else dim
        c.set(x, y, col)
        if hash2(i, 3, seed) > 0.92:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set((x + dx) % BW, y + dy, mix(col, c.get((x + dx) % BW, y + dy), 0.5))


def dune_range(c, base, bumps, lit, dark, crest=None, slant=0.14):
    """Sand dunes: each bump is (centre x, height, left half-width, right half-width).
    The long side faces the light (left), the steep lee side is in shade. Taller bumps
    are drawn first so the lower ones read as nearer ridges."""
    fill_top = c.h - base
    for x in range(c.w):
        for y in range(fill_top, c.h):
            c.set(x, y, lit)
    for (xc, hgt, wl, wr) in sorted(bumps, key=lambda b: -b[1]):
        def one(dx, xc=xc, hgt=hgt, wl=wl, wr=wr):
            peak_y = fill_top - hgt
            for x in range(int(xc - wl), int(xc + wr) + 1):
                if not 0 <= x + dx < c.w:
                    continue
                u = (x + 0.5 - xc) / (wl if x < xc else wr)
                if abs(u) >= 1:
                    continue
                f = (1 - abs(u) ** 1.5) ** 1.6 if x < xc else (1 - abs(u) ** 1.2) ** 1.2
                top = int(round(fill_top - hgt * f))
                for y in range(top, c.h):
                    # the slip face under the crest widens as it falls: a crescent
                    d = max(0.0, (y - peak_y) / max(1.0, hgt))
                    xb = xc - wl * slant * (d ** 0.8)
                    col = lit if (x + 0.5 < xb or y >= fill_top) else dark
                    if crest and y == top and x + 0.5 < xb:
                        col = crest
                    c.set(x + dx, y, col)
        wrapped(BW, one)


def scatter_bumps(seed, n, h0, h1, w0, w1, r0, r1, jitter=0.6):
    """n dune bumps spread evenly round the period with seeded variation."""
    out = []
    for i in range(n):
        x = (i + 0.5 + (hash2(i, 0, seed) - 0.5) * jitter) * BW / n
        out.append((x, h0 + hash2(i, 1, seed) * (h1 - h0), w0 + hash2(i, 2, seed) * (w1 - w0),
                    r0 + hash2(i, 3, seed) * (r1 - r0)))
    return out


def vshade(c, y0, y1, col, t0, t1):
    """Blend rows toward a colour, t0 at y0 to t1 at y1 (haze near the horizon)."""
    for y in range(max(0, y0), min(c.h, y1)):
        t = t0 + (t1 - t0) * (y - y0) / max(1, y1 - y0)
        for x in range(c.w):
            v = c.get(x, y)
            if v[3]:
                c.set(x, y, dpick([v, mix(v, col, 0.5), mix(v, col, 1.0)], t, x, y)[:3] + (v[3],))


def pyramid(c, x, base_y, half, hgt, lit, dark):
    def one(dx):
        c.poly([(x + dx - half, base_y), (x + dx, base_y - hgt), (x + dx + half, base_y)], dark)
        c.poly([(x + dx - half, base_y), (x + dx, base_y - hgt), (x + dx + half * 0.25, base_y)], lit)
    wrapped(BW, one)


def column(c, x, base_y, w, hgt, lit, mid, dark, broken=0, cap=True):
    """A ruined column, lit from the left; `broken` jags its top."""
    def one(dx):
        x0 = x + dx
        top = base_y - hgt
        c.rect(x0, top, w, hgt, mid)
        c.rect(x0, top, max(1, w // 4), hgt, lit)
        c.rect(x0 + w - max(1, w // 3), top, max(1, w // 3), hgt, dark)
        for fx in range(x0 + 2, x0 + w - 1, 3):
            c.rect(fx, top + 3, 1, hgt - 6, mix(mid, dark, 0.5))
        if broken:
            for i in range(w):
                cut = int(broken * (0.5 + 0.5 * math.sin(i * 0.6 + x)))
                for yy in range(int(top), int(top + cut)):
                    c.set(int(x0 + i), yy, CLEAR)
                c.set(x0 + i, top + cut, lit if i < w * 0.6 else mid)
        elif cap:
            c.rect(x0 - 2, top - 4, w + 4, 4, mid)
            c.rect(x0 - 2, top - 4, w + 4, 1, lit)
            c.rect(x0 - 2, top - 1, w + 4, 1, dark)
        c.rect(x0 - 2, base_y - 3, w + 4, 3, mid)
        c.rect(x0 - 2, base_y - 3, w + 4, 1, lit)
    wrapped(BW, one)


def palm(c, x, base_y, hgt, lean, trunk, leaf, leaf_dark=None, scale=1.0, rings=None):
    """A date palm: a curved ringed trunk and drooping fronds."""
    leaf_dark = leaf_dark or leaf
    pts = []
    n = 24
    for i in range(n + 1):
        t = i / n
        pts.append((x + lean * t * t, base_y - hgt * t))

    def one(dx):
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[i + 1]
            wdt = max(2, int(round((4.5 - 2.0 * i / n) * scale)))
            c.line(ax + dx, ay, bx + dx, by, trunk, wdt)
            if rings and i % 2 == 0:
                c.line(ax + dx - wdt // 2, ay, ax + dx + wdt // 2, ay, rings)
        cx, cy = pts[-1][0] + dx, pts[-1][1]
        fronds = [(-2.7, 1.0), (-2.2, 1.15), (-1.5, 0.95), (-0.6, 0.7), (0.3, 0.8),
                  (1.0, 1.1), (1.6, 1.0), (2.3, 0.9)]
        for k, (ang, ln) in enumerate(fronds):
            L = hgt * 0.42 * ln * scale
            col = leaf if ang > -1.0 and ang < 1.2 else leaf_dark
            prev = (cx, cy)
            for j in range(1, 13):
                t = j / 12
                ex = cx + math.sin(ang) * L * t
                ey = cy - math.cos(ang) * L * t * (1 - t * 0.9) + L * 0.55 * t * t
                wdt = 3 if t < 0.4 else 2 if t < 0.8 else 1
                wdt = max(1, int(round(wdt * scale)))
                c.line(prev[0], prev[1], ex, ey, col, wdt)
                if j % 2 == 0 and t < 0.9:
                    c.line(ex, ey, ex + math.sin(ang) * 2 * scale, ey + 3 * scale, col)
                prev = (ex, ey)
        c.ellipse(cx, cy + 1, 3 * scale, 2 * scale, leaf_dark)
    wrapped(BW, one)


def blocks_layout(width, seed, min_w, max_w):
    """Split a period into block widths that add up to it exactly."""
    out = []
    x = 0
    i = 0
    while width - x > max_w + min_w:
        w = min_w + int(hash2(i, 7, seed) * (max_w - min_w))
        out.append((x, w))
        x += w
        i += 1
    rest = width - x
    if rest > max_w:
        out.append((x, rest // 2))
        out.append((x + rest // 2, rest - rest // 2))
    else:
        out.append((x, rest))
    return out


# ---------------------------------------------------------------- desert backgrounds

def bg_desert():
    sky = Canvas(BW, 360)
    vgrad(sky, [(0, rgb("#3a9cc8")), (0.45, rgb("#7cc8dc")), (0.8, rgb("#d8ead0")),
                (1.0, rgb("#fbe2b0"))])
    # the sun sits high on the left, where the light in every sprite comes from
    glow(sky, 120, 86, 90, rgb("#fff4d0"), 0.55)
    disc(sky, 120, 86, 24, rgb("#fff0c0"))
    disc(sky, 120, 86, 21, rgb("#fffbe8"))
    cl, cm, cd = rgb("#ffffff"), rgb("#eef6f4"), rgb("#c4dce4")
    for x, y, w, h, sd in ((250, 120, 80, 18, 1), (420, 70, 56, 14, 2), (30, 200, 96, 20, 3),
                           (330, 196, 70, 16, 4)):
        cloud(sky, x, y, w, h, cl, cm, cd, sd)
    for x, y, w in ((190, 160, 90), (470, 150, 70), (100, 250, 110), (380, 260, 120)):
        wisp(sky, x, y, w, mix(cl, cd, 0.3), cl)

    far = Canvas(BW, 200)
    dune_range(far, 96, scatter_bumps(5, 7, 18, 36, 90, 130, 50, 70),
               rgb("#eccca8"), rgb("#d2aa98"), crest=rgb("#f6dcbc"))
    pyramid(far, 300, 200 - 96 + 4, 34, 40, rgb("#f2d6b0"), rgb("#c8a092"))
    pyramid(far, 348, 200 - 96 + 6, 20, 24, rgb("#f2d6b0"), rgb("#c8a092"))
    lay = Canvas(BW, 200)
    dune_range(lay, 56, scatter_bumps(9, 5, 14, 28, 100, 150, 50, 70),
               rgb("#e6b888"), rgb("#c08c78"), crest=rgb("#f2d0a0"))
    far.blit(lay, 0, 0)
    vshade(far, 150, 200, rgb("#f0d0a8"), 0.0, 0.4)

    near = Canvas(BW, 160)
    sand = Canvas(BW, 160)
    dune_range(sand, 44, scatter_bumps(13, 4, 20, 40, 110, 160, 60, 80),
               rgb("#dca064"), rgb("#a86a50"), crest=rgb("#f0c482"))
    ruins = Canvas(BW, 160)
    lit, mid, dark = rgb("#f0c48a"), rgb("#c88e62"), rgb("#8e5a4c")
    for x, h, br in ((70, 84, 0), (108, 84, 0), (146, 58, 10), (184, 30, 6)):
        column(ruins, x, 140, 14, h, lit, mid, dark, broken=br)
    ruins.rect(62, 52, 62, 7, mid)       # a lintel across the two standing columns
    ruins.rect(62, 52, 62, 1, lit)
    ruins.rect(62, 58, 62, 1, dark)
    ruins.rect(66, 55, 54, 1, rgb("#5fb8b0"))   # faded paint
    column(ruins, 390, 146, 16, 50, lit, mid, dark, broken=12)
    ruins.poly([(300, 140), (312, 118), (326, 121), (334, 140)], mid)   # a half-buried block
    ruins.poly([(300, 140), (312, 118), (316, 140)], lit)
    near.blit(ruins, 0, 0)
    near.blit(sand, 0, 0)
    front = Canvas(BW, 160)
    dune_range(front, 16, scatter_bumps(17, 5, 6, 16, 60, 110, 30, 50),
               rgb("#d29056"), rgb("#9a5e48"), crest=rgb("#e8b272"))
    near.blit(front, 0, 0)
    return seal_x(sky), seal_x(far), seal_x(near)


# ---------------------------------------------------------------- tomb backgrounds

GLYPHS = [
    # small carvings for the tomb walls, 5 wide
    ["..#..", ".###.", "#.#.#", "..#..", ".#.#.", "#...#", "....."],   # walking figure
    [".###.", "#...#", "#.#.#", "#...#", ".###.", "..#..", ".###."],   # sun over a post
    ["..#..", ".#.#.", "..#..", "#####", "..#..", "..#..", "..#.."],   # loop-topped cross
    ["#####", ".....", ".###.", ".....", "#####", ".....", "#.#.#"],   # bands
    [".##..", "#..#.", ".####", "...#.", "..#..", ".#...", "#...."],   # bird
    ["#...#", ".#.#.", "..#..", ".#.#.", "#...#", ".....", "#####"],   # crossed staves
]


def carve(c, x, y, glyph, col, s=2):
    for r, row in enumerate(glyph):
        for k, v in enumerate(row):
            if v == "#":
                c.rect(x + k * s, y + r * s, s, s, col)


def bg_tomb():
    sky = Canvas(BW, 360)
    vgrad(sky, [(0, rgb("#120e22")), (0.5, rgb("#221a34")), (1.0, rgb("#34263e"))])
    # great dressed blocks of the cavern wall
    rows = [(y, 40) for y in range(8, 360, 40)]
    for ri, (y0, rh) in enumerate(rows):
        offs = int(hash2(ri, 0, 77) * 60)
        for bx, bw in blocks_layout(BW, 100 + ri, 56, 96):
            k = int(hash2(bx, ri, 3) * 3)

            def one(dx, bx=bx, bw=bw, k=k):
                x0 = bx + offs + dx
                for yy in range(y0, y0 + rh):
                    for xx in range(x0, x0 + bw):
                        if not 0 <= xx < BW:
                            continue
                        v = sky.get(xx, yy)
                        f = [0.06, 0.1, 0.14][k]
                        if yy == y0 + rh - 1 or xx == x0 + bw - 1:
                            col = mix(v, INK, 0.6)
                        elif yy == y0 or xx == x0:
                            col = mix(v, STONE[3], f + 0.12)
                        else:
                            col = mix(v, STONE[2], f)
                        sky.set(xx, yy, col)
            wrapped(BW, one)
            if hash2(bx, ri, 5) > 0.62 and bw > 60:
                g = GLYPHS[int(hash2(bx, ri, 6) * len(GLYPHS))]
                gx = (bx + offs + bw // 2 - 5) % BW
                col = mix(sky.get(gx, y0 + 12), TURQ[1], 0.22)

                def one_g(dx, gx=gx, y0=y0, g=g, col=col):
                    carve(sky, gx + dx, y0 + 13, g, col)
                wrapped(BW, one_g)
    # warm light pooling from torches off screen
    for x, y in ((90, 250), (330, 230)):
        glow(sky, x, y, 120, rgb("#b86a4a"), 0.25)
    vshade(sky, 0, 80, INK, 0.7, 0.0)

    far = Canvas(BW, 200)
    dark, lit = rgb("#2c2240"), rgb("#42325a")
    for i in range(7):
        x = i * 73 + 10
        hgt = 150 + int(hash2(i, 0, 21) * 40)
        broken = 0 if hash2(i, 1, 21) > 0.3 else 14
        column(far, x, 200, 26, hgt, lit, dark, mix(dark, INK, 0.4), broken=broken)
    # a seated guardian statue between two pillars
    st = Canvas(BW, 200)
    st.rect(200, 120, 34, 80, dark)            # throne block
    st.rect(206, 78, 22, 50, dark)             # body
    st.ellipse(217, 70, 9, 11, dark)           # head
    st.poly([(208, 64), (226, 64), (232, 92), (202, 92)], dark)   # head cloth
    st.rect(198, 114, 12, 8, dark)             # knees
    st.rect(224, 114, 12, 8, dark)
    st.rect(200, 120, 2, 80, lit)
    st.rect(206, 78, 2, 36, lit)
    far.blit(st, 0, 0)
    far.rect(0, 192, BW, 8, mix(dark, INK, 0.3))
    vshade(far, 100, 200, rgb("#3a2a44"), 0.0, 0.5)

    near = Canvas(BW, 160)
    stone, stone_l, stone_d = rgb("#4a3848"), rgb("#6e5260"), rgb("#2e2234")
    # rubble mounds along the floor
    dune_range(near, 20, scatter_bumps(31, 9, 6, 18, 16, 30, 14, 26), stone, stone_d,
               crest=stone_l, slant=0.2)
    for x, h, w, br in ((40, 120, 30, 18), (196, 80, 26, 12), (300, 136, 34, 0),
                        (430, 60, 24, 10)):
        column(near, x, 150, w, h, stone_l, stone, stone_d, broken=br, cap=not br)
    # bands of painted glyphs on the tall pillar
    for gi, gy in enumerate((40, 62, 84)):
        near.rect(300, gy - 3, 34, 1, rgb("#8a6a4a"))
        carve(near, 306, gy, GLYPHS[(gi * 2) % len(GLYPHS)], mix(stone, TURQ[2], 0.55), 2)
        carve(near, 318, gy, GLYPHS[(gi * 2 + 1) % len(GLYPHS)], mix(stone, GOLD[2], 0.5), 2)
    # braziers: a bowl on a stand with a still flame
    for bx in (120, 372):
        near.rect(bx - 2, 118, 4, 32, stone_d)
        near.rect(bx - 8, 146, 16, 4, stone_d)
        near.poly([(bx - 11, 110), (bx + 11, 110), (bx + 7, 119), (bx - 7, 119)], BRASS[1])
        near.rect(bx - 11, 110, 22, 1, BRASS[3])
        near.poly([(bx - 7, 110), (bx, 92), (bx + 7, 110)], REDS[3])
        near.poly([(bx - 4, 110), (bx, 98), (bx + 4, 110)], GOLD[3])
        near.poly([(bx - 2, 110), (bx, 104), (bx + 2, 110)], GOLD[4])
    return seal_x(sky), seal_x(far), seal_x(near)


# ---------------------------------------------------------------- oasis backgrounds

def bg_oasis():
    sky = Canvas(BW, 360)
    vgrad(sky, [(0, rgb("#4aa8e0")), (0.5, rgb("#8ed0ec")), (0.82, rgb("#d4f0ec")),
                (1.0, rgb("#fff0c8"))])
    glow(sky, 100, 70, 70, rgb("#fffae0"), 0.5)
    disc(sky, 100, 70, 18, rgb("#fff6d0"))
    disc(sky, 100, 70, 15, rgb("#fffdf0"))
    cl, cm, cd = rgb("#ffffff"), rgb("#f0f8fa"), rgb("#b8d8e8")
    for x, y, w, h, sd in ((200, 60, 110, 26, 11), (380, 120, 90, 22, 12), (20, 160, 80, 18, 13),
                           (270, 200, 120, 24, 14), (460, 230, 70, 16, 15), (120, 260, 90, 18, 16)):
        cloud(sky, x, y, w, h, cl, cm, cd, sd)

    far = Canvas(BW, 200)
    dune_range(far, 70, scatter_bumps(41, 6, 14, 30, 90, 130, 50, 70),
               rgb("#f0d8b0"), rgb("#d8b8a0"), crest=rgb("#fae8c8"))
    trees = Canvas(BW, 200)
    haze = rgb("#7aa890")
    for i, x in enumerate((60, 74, 90, 250, 262, 400, 414, 430, 446)):
        palm(trees, x, 200 - 62 + int(hash2(i, 0, 3) * 6), 34 + int(hash2(i, 1, 3) * 16),
             (hash2(i, 2, 3) - 0.5) * 14, haze, haze, scale=0.6)
    trees.rect(0, 200 - 64, BW, 6, CLEAR)
    bushes = Canvas(BW, 200)
    # a low tree line around the water, one continuous mass
    for i in range(70):
        x = (i + hash2(i, 0, 8)) * BW / 70
        wrapped(BW, lambda dx, x=x, i=i: bushes.ellipse(x + dx, 200 - 62, 7 + hash2(i, 1, 8) * 7,
                                                        3 + hash2(i, 2, 8) * 5, haze))
    bushes.rect(0, 200 - 62, BW, 8, haze)
    far.blit(bushes, 0, 0)
    far.blit(trees, 0, 0)
    lay = Canvas(BW, 200)
    dune_range(lay, 40, scatter_bumps(43, 5, 10, 22, 100, 150, 60, 80),
               rgb("#e8c490"), rgb("#c8a08a"), crest=rgb("#f6dcb0"))
    far.blit(lay, 0, 0)
    vshade(far, 150, 200, rgb("#f8e4c0"), 0.0, 0.35)

    near = Canvas(BW, 160)
    # the pool: bank, water, glints
    water_top = 124
    for y in range(water_top, 160):
        for x in range(BW):
            t = (y - water_top) / 36
            near.set(x, y, dpick([TURQ[4], TURQ[3], TURQ[2], TURQ[1]], 0.15 + t * 0.9, x, y))
    for i in range(26):
        gx = hash2(i, 0, 51) * BW
        gy = water_top + 4 + int(hash2(i, 1, 51) * 28)
        gw = 3 + int(hash2(i, 2, 51) * 8)

        def one(dx, gx=gx, gy=gy, gw=gw):
            near.rect(gx + dx, gy, gw, 1, rgb("#f0fffa"))
            near.rect(gx + dx + gw // 3, gy + 1, max(1, gw // 3), 1, TURQ[4])
        wrapped(BW, one)
    bank = Canvas(BW, 160)
    dune_range(bank, 44, scatter_bumps(47, 4, 8, 22, 60, 120, 50, 80),
               rgb("#d8a468"), rgb("#a8704e"), crest=rgb("#ecc282"))
    for x in range(BW):
        for y in range(water_top + 2 + int(3 * wave(x, BW, 3)), 160):
            bank.set(x, y, CLEAR)
    grass = Canvas(BW, 160)
    for i in range(90):
        x = hash2(i, 0, 61) * BW
        hgt = 4 + hash2(i, 1, 61) * 14
        top_y = water_top + 2 + 3 * wave(x, BW, 3)
        col = GREENS[2] if i % 3 else GREENS[3]
        wrapped(BW, lambda dx, x=x, hgt=hgt, top_y=top_y, col=col, i=i:
                grass.line(x + dx, top_y, x + dx + (i % 5 - 2), top_y - hgt, col))
    near.blit(bank, 0, 0)
    for i, (x, h, lean) in enumerate(((70, 96, 18), (96, 80, -14), (300, 100, -20),
                                      (330, 74, 12), (450, 90, 10))):
        palm(near, x, water_top + 4, h, lean, WOOD[2], GREENS[3], GREENS[2], scale=1.3,
             rings=WOOD[1])
    near.blit(grass, 0, 0)
    return seal_x(sky), seal_x(far), seal_x(near)


# ---------------------------------------------------------------- dusk backgrounds

def mesa(c, x, base_y, w, hgt, lit, dark, seed):
    """A flat-topped butte with a lit western face and a talus skirt."""
    def one(dx):
        x0 = x + dx
        pts = [(x0 - w * 0.5 - hgt * 0.5, base_y), (x0 - w * 0.5, base_y - hgt * 0.55),
               (x0 - w * 0.46, base_y - hgt), (x0 + w * 0.44, base_y - hgt),
               (x0 + w * 0.5, base_y - hgt * 0.6), (x0 + w * 0.5 + hgt * 0.6, base_y)]
        c.poly(pts, dark)
        c.poly([(x0 - w * 0.5 - hgt * 0.5, base_y), (x0 - w * 0.5, base_y - hgt * 0.55),
                (x0 - w * 0.46, base_y - hgt), (x0 - w * 0.3, base_y - hgt),
                (x0 - w * 0.34, base_y - hgt * 0.5), (x0 - w * 0.2, base_y)], lit)
        # ledges across the face
        for k in range(1, 4):
            yy = base_y - hgt + hgt * k * 0.22
            c.rect(x0 - w * 0.46, yy, w * 0.9, 1, mix(dark, INK, 0.25))
    wrapped(BW, one)


def hoodoo(c, x, base_y, w, hgt, lit, mid, dark):
    def one(dx):
        x0 = x + dx
        c.poly([(x0 - w, base_y), (x0 - w * 0.45, base_y - hgt * 0.6), (x0 - w * 0.5, base_y - hgt),
                (x0 + w * 0.5, base_y - hgt), (x0 + w * 0.45, base_y - hgt * 0.6),
                (x0 + w, base_y)], mid)
        c.poly([(x0 - w, base_y), (x0 - w * 0.45, base_y - hgt * 0.6), (x0 - w * 0.5, base_y - hgt),
                (x0 - w * 0.15, base_y - hgt), (x0 - w * 0.2, base_y)], lit)
        c.poly([(x0 + w * 0.2, base_y - hgt), (x0 + w * 0.5, base_y - hgt),
                (x0 + w * 0.45, base_y - hgt * 0.6), (x0 + w, base_y), (x0 + w * 0.3, base_y)], dark)
        # a cap rock, wider than the column
        c.ellipse(x0, base_y - hgt - 2, w * 0.8, 5, mid)
        c.ellipse(x0 - w * 0.25, base_y - hgt - 3, w * 0.45, 3, lit)
    wrapped(BW, one)


def bg_dusk():
    sky = Canvas(BW, 360)
    vgrad(sky, [(0, rgb("#1a1436")), (0.3, rgb("#3a2458")), (0.55, rgb("#8a3a6a")),
                (0.75, rgb("#e0684e")), (0.9, rgb("#f6a050")), (1.0, rgb("#fcd27a"))])
    stars(sky, 150, 3, rgb("#fff6e0"), rgb("#a898c8"), 110)
    # a big low sun cut by bands of haze
    sx, sy, sr = 150, 232, 40
    glow(sky, sx, sy, 110, rgb("#ffc070"), 0.5)
    for y in range(sy - sr, sy + sr):
        for x in range(sx - sr, sx + sr):
            d = math.hypot(x + 0.5 - sx, y + 0.5 - sy)
            if d <= sr:
                band = (y - (sy - sr)) / (2 * sr)
                gap = band > 0.5 and ((y - sy) % max(2, int(10 - band * 8))) < 1 + band * 2
                if not gap:
                    sky.set(x, y, mix(rgb("#fff0a0"), rgb("#ff9a50"), band))
    # long thin clouds lit from below
    for x, y, w in ((300, 120, 140), (420, 170, 110), (60, 150, 120), (250, 270, 160), (480, 300, 90)):
        wrapped(BW, lambda dx, x=x, y=y, w=w: (sky.ellipse(x + dx, y, w / 2, 3, rgb("#5a2a5a")),
                                                sky.ellipse(x + dx + 6, y + 2, w / 2.3, 1.5,
                                                            rgb("#f08a5a"))))

    far = Canvas(BW, 200)
    for i, (x, w, h) in enumerate(((40, 70, 70), (190, 110, 96), (330, 60, 60), (430, 90, 84))):
        mesa(far, x, 200, w, h, rgb("#8e3e5e"), rgb("#5a2a52"), i)
    far.rect(0, 180, BW, 20, rgb("#5a2a52"))
    vshade(far, 100, 200, rgb("#c05a5a"), 0.0, 0.45)

    near = Canvas(BW, 160)
    lit, mid, dark = rgb("#c2543e"), rgb("#7e2e36"), rgb("#4a1a2e")
    dune_range(near, 26, scatter_bumps(71, 6, 8, 22, 40, 80, 30, 60), mid, dark, crest=lit,
               slant=0.3)
    hoodoo(near, 60, 140, 12, 70, lit, mid, dark)
    hoodoo(near, 96, 140, 9, 44, lit, mid, dark)
    hoodoo(near, 410, 140, 14, 84, lit, mid, dark)
    # a natural arch: a thick band with the opening cut out
    arch = Canvas(BW, 160)
    arch.ellipse(250, 140, 76, 86, mid)
    clear_ellipse(arch, 250, 142, 52, 64)
    for y in range(arch.h):
        for x in range(arch.w):
            if arch.get(x, y)[3] and arch.get(x, y) != CLEAR:
                if arch.get(x - 3, y)[3] == 0 or arch.get(x, y - 3)[3] == 0:
                    arch.set(x, y, lit)
                elif arch.get(x + 4, y)[3] == 0 or arch.get(x, y + 4)[3] == 0:
                    arch.set(x, y, dark)
    for y in range(142, 160):
        for x in range(150, 350):
            arch.set(x, y, CLEAR)
    near.blit(arch, 0, 0)
    ground = Canvas(BW, 160)
    dune_range(ground, 20, scatter_bumps(73, 7, 4, 12, 40, 80, 30, 50), mid, dark, crest=lit,
               slant=0.3)
    near.blit(ground, 0, 0)
    return seal_x(sky), seal_x(far), seal_x(near)


# ================================================================ props
# Props stand on their bottom edge (pivot y 0) and get the same dark outline as the
# terrain, shaded as round masses lit from the upper left.

def part(w, h, draw, ramp_colors, strength=1.3, bands=None):
    """Draw one mass on its own canvas and shade it as a lit volume."""
    c = Canvas(w, h)
    draw(c)
    c.shade_lit(ramp_colors, strength=strength, bands=bands)
    return c


def finish(c):
    return c.outline(OUTLINE)


def decor_cactus():
    c = Canvas(32, 48)
    g = [GREENS[1], GREENS[2], GREENS[3], GREENS[4]]
    trunk = part(32, 48, lambda k: rrect(k, 12, 4, 9, 43, 4, WHITE), g)
    arm_l = part(32, 48, lambda k: (rrect(k, 4, 14, 6, 16, 3, WHITE), k.rect(6, 26, 8, 5, WHITE)), g)
    arm_r = part(32, 48, lambda k: (rrect(k, 23, 20, 6, 12, 3, WHITE), k.rect(19, 29, 7, 5, WHITE)), g)
    for p_ in (arm_l, arm_r, trunk):
        c.blit(p_, 0, 0)
    # ribs and spines
    for x in (14, 18):
        for y in range(7, 45, 1):
            if c.get(x, y)[3]:
                c.set(x, y, mix(c.get(x, y), GREENS[0], 0.35))
    for y in range(8, 44, 5):
        c.set(11, y, CREAM)
        c.set(21, y + 2, CREAM)
    c.set(15, 3, REDS[3])
    c.set(16, 3, REDS[4])
    c.set(16, 2, REDS[3])
    return finish(c)


def decor_pot():
    c = Canvas(32, 32)
    body = part(32, 32, lambda k: (k.ellipse(16, 19, 10, 11, WHITE), k.rect(11, 4, 10, 6, WHITE),
                                   k.rect(9, 3, 14, 3, WHITE)), TERRA)
    c.blit(body, 0, 0)
    for x in range(7, 26):
        for y, col in ((15, TURQ[2]), (16, TURQ[1]), (23, CREAM)):
            if c.get(x, y)[3]:
                c.set(x, y, col)
    for x in range(9, 24, 3):
        if c.get(x, 19)[3]:
            c.set(x, 19, CREAM)
    c.rect(12, 3, 8, 1, TERRA[0])
    return finish(c)


def decor_skull(kind="human"):
    c = Canvas(32, 16)
    bone = [rgb("#8e7a6a"), rgb("#c8b89a"), rgb("#e8dcc0"), rgb("#fff8e6")]
    if kind == "human":
        sk = part(32, 16, lambda k: (k.ellipse(11, 8, 7, 6, WHITE), k.rect(7, 10, 8, 5, WHITE)), bone)
        c.blit(sk, 0, 0)
        c.rect(7, 8, 3, 3, OUTLINE)
        c.rect(12, 8, 3, 3, OUTLINE)
        c.set(10, 12, OUTLINE)
        for x in (8, 10, 12):
            c.set(x, 14, OUTLINE)
        # a long bone beside it
        bn = part(32, 16, lambda k: (k.rect(19, 12, 10, 2, WHITE), k.ellipse(19, 12.5, 1.8, 1.8, WHITE),
                                     k.ellipse(19, 14.5, 1.8, 1.5, WHITE), k.ellipse(29, 12.5, 1.8, 1.8, WHITE),
                                     k.ellipse(29, 14.5, 1.8, 1.5, WHITE)), bone)
        c.blit(bn, 0, 0)
    else:
        # a horned cattle skull
        sk = part(32, 16, lambda k: (k.poly([(11, 4), (21, 4), (19, 15), (13, 15)], WHITE)), bone)
        horns = part(32, 16, lambda k: (k.line(11, 5, 4, 3, WHITE, 2), k.line(4, 3, 2, 0, WHITE, 2),
                                        k.line(21, 5, 28, 3, WHITE, 2), k.line(28, 3, 30, 0, WHITE, 2)), bone)
        c.blit(horns, 0, 0)
        c.blit(sk, 0, 0)
        c.rect(13, 7, 2, 2, OUTLINE)
        c.rect(18, 7, 2, 2, OUTLINE)
        c.set(15, 12, OUTLINE)
        c.set(17, 12, OUTLINE)
    return finish(c)


def decor_obelisk():
    c = Canvas(32, 80)
    body = part(32, 80, lambda k: k.poly([(10, 76), (12, 12), (16, 4), (20, 12), (22, 76)], WHITE),
                SAND[1:], strength=1.6)
    c.blit(body, 0, 0)
    c.rect(6, 74, 20, 6, SAND[2])
    c.rect(6, 74, 20, 1, SAND[4])
    c.rect(7, 79, 18, 1, SAND[1])
    for gy, gi in ((20, 1), (36, 2), (52, 4)):
        carve(c, 14, gy, GLYPHS[gi], TURQ[1], 1)
    c.set(16, 5, GOLD[4])
    c.set(15, 6, GOLD[3])
    c.set(16, 6, GOLD[3])
    return finish(c)


def flame(c, cx, base, hgt, phase):
    w = 4 + phase
    c.poly([(cx - w, base), (cx - w * 0.6, base - hgt * 0.5), (cx + (1 if phase else -1), base - hgt),
            (cx + w * 0.7, base - hgt * 0.45), (cx + w, base)], REDS[3])
    c.poly([(cx - w * 0.6, base), (cx, base - hgt * 0.7), (cx + w * 0.6, base)], GOLD[3])
    c.poly([(cx - 1.5, base), (cx, base - hgt * 0.35), (cx + 1.5, base)], GOLD[4])


def decor_torch():
    frames = []
    for ph in (0, 1):
        c = Canvas(16, 32)
        c.rect(6, 14, 4, 16, WOOD[2])
        c.rect(6, 14, 1, 16, WOOD[3])
        c.rect(9, 14, 1, 16, WOOD[1])
        c.rect(4, 11, 8, 4, BRASS[2])
        c.rect(4, 11, 8, 1, BRASS[4])
        c.rect(4, 14, 8, 1, BRASS[1])
        fl = Canvas(16, 32)
        flame(fl, 8, 11, 10 + ph, ph)
        c.blit(fl, 0, 0)
        finish(c)
        frames.append(c)
    return strip(frames)


def decor_lantern():
    frames = []
    for ph in (0, 1):
        c = Canvas(16, 32)
        c.rect(7, 0, 2, 6, OUTLINE)
        ring(c, 8, 6, 1.5, 3, BRASS[2])
        c.rect(3, 9, 10, 2, BRASS[3])
        glass = GOLD[4] if ph else GOLD[3]
        c.rect(4, 11, 8, 14, glass)
        c.rect(4, 11, 1, 14, BRASS[1])
        c.rect(11, 11, 1, 14, BRASS[1])
        c.rect(7, 11, 2, 14, BRASS[2])
        c.rect(5, 17 - ph, 2, 5 + ph, WHITE)
        c.rect(3, 25, 10, 3, BRASS[2])
        c.rect(3, 25, 10, 1, BRASS[4])
        c.rect(5, 28, 6, 4, WOOD[1])
        finish(c)
        frames.append(c)
    return strip(frames)


def decor_urn():
    c = Canvas(32, 32)
    body = part(32, 32, lambda k: (k.ellipse(16, 18, 8, 10, WHITE), k.rect(12, 27, 8, 4, WHITE),
                                   k.rect(13, 5, 6, 6, WHITE)), STONE[1:])
    c.blit(body, 0, 0)
    lid = part(32, 32, lambda k: (k.ellipse(16, 5, 6, 4, WHITE), k.rect(15, 0, 2, 3, WHITE)), GOLD)
    c.blit(lid, 0, 0)
    for x in range(8, 25):
        if c.get(x, 16)[3]:
            c.set(x, 16, TURQ[2])
            c.set(x, 17, TURQ[1])
            c.set(x, 21, GOLD[3])
    return finish(c)


def decor_sarcophagus():
    c = Canvas(32, 64)
    body = part(32, 64, lambda k: (rrect(k, 6, 4, 20, 58, 8, WHITE)), GOLD, strength=1.4)
    c.blit(body, 0, 0)
    face = part(32, 64, lambda k: k.ellipse(16, 16, 6, 8, WHITE), SAND[2:])
    c.blit(face, 0, 0)
    c.rect(13, 15, 2, 1, OUTLINE)
    c.rect(18, 15, 2, 1, OUTLINE)
    c.rect(15, 21, 3, 1, TERRA[1])
    for y in range(8, 60, 4):
        for x in range(7, 26):
            if c.get(x, y)[3] and not (10 <= x <= 22 and 8 <= y <= 24):
                c.set(x, y, TURQ[1] if y % 8 == 0 else TURQ[2])
    # crossed arms
    c.line(10, 32, 22, 38, GOLD[4], 2)
    c.line(22, 32, 10, 38, GOLD[3], 2)
    return finish(c)


def decor_palm():
    out = Canvas(96, 128)
    palm(out, 42, 127, 100, 8, WOOD[2], GREENS[3], GREENS[2], scale=1.1, rings=WOOD[1])
    # lighter lit sides of the fronds
    for y in range(out.h):
        for x in range(out.w):
            v = out.get(x, y)
            if v == GREENS[3] and out.get(x, y - 1)[3] == 0:
                out.set(x, y, GREENS[4])
    # dates hanging under the crown
    for dx, dy in ((-3, 4), (0, 6), (3, 4), (-1, 8), (2, 9)):
        out.ellipse(50 + dx, 29 + dy, 1.5, 1.5, TERRA[2])
    return finish(out)


def decor_reeds():
    c = Canvas(32, 32)
    for i, (x, h, lean) in enumerate(((6, 20, -2), (10, 27, -1), (14, 22, 1), (18, 29, 2),
                                      (23, 19, 3), (26, 24, 1))):
        col = GREENS[3] if i % 2 else GREENS[2]
        c.line(x, 31, x + lean, 31 - h, col)
        c.line(x + 1, 31, x + 1 + lean, 31 - h + 2, GREENS[1])
        if i in (1, 3, 5):
            c.rect(x + lean - 1, 31 - h - 3, 3, 5, WOOD[2])
            c.set(x + lean - 1, 31 - h - 3, WOOD[3])
    return finish(c)


def decor_rock(pal=None, flowers=True):
    pal = pal or [STONE[1], STONE[2], STONE[3], STONE[4], STONE[5]]
    c = Canvas(32, 24)
    r = part(32, 24, lambda k: (k.ellipse(13, 16, 11, 8, WHITE), k.ellipse(22, 18, 8, 6, WHITE),
                                k.rect(3, 18, 27, 6, WHITE)), pal, strength=1.5)
    c.blit(r, 0, 0)
    if flowers:
        for x, y in ((4, 21), (27, 20), (29, 22)):
            c.set(x, y, GREENS[3])
            c.set(x, y - 1, GREENS[2])
        for x, y in ((5, 18), (26, 17)):
            c.set(x, y, rgb("#ff8aa0"))
            c.set(x, y - 1, GOLD[4])
    return finish(c)


def decor_dead_tree():
    c = Canvas(48, 64)
    t = Canvas(48, 64)
    t.line(22, 63, 22, 34, WHITE, 4)
    t.line(22, 40, 10, 24, WHITE, 3)
    t.line(10, 24, 6, 12, WHITE, 2)
    t.line(10, 24, 15, 14, WHITE, 2)
    t.line(22, 34, 34, 20, WHITE, 3)
    t.line(34, 20, 40, 10, WHITE, 2)
    t.line(34, 20, 30, 8, WHITE, 1)
    t.line(22, 36, 22, 16, WHITE, 2)
    t.line(22, 16, 26, 6, WHITE, 1)
    t.rect(17, 60, 11, 4, WHITE)
    t.shade_lit([WOOD[0], WOOD[1], WOOD[2], WOOD[3], mix(WOOD[4], ROCK[5], 0.5)], strength=1.5)
    c.blit(t, 0, 0)
    return finish(c)


def decor_cairn():
    c = Canvas(32, 32)
    for (x, y, rx, ry) in ((16, 27, 12, 5), (15, 19, 9, 4), (17, 12.5, 7, 3.5), (16, 7, 4.5, 3)):
        c.blit(part(32, 32, lambda k, x=x, y=y, rx=rx, ry=ry: k.ellipse(x, y, rx, ry, WHITE),
                    ROCK[1:], strength=1.6), 0, 0)
    return finish(c)


DECOR = {
    "desert": [("cactus", decor_cactus), ("pot", decor_pot), ("bones", decor_skull),
               ("obelisk", decor_obelisk)],
    "tomb": [("torch", decor_torch), ("urn", decor_urn), ("bones", decor_skull),
             ("sarcophagus", decor_sarcophagus)],
    "oasis": [("palm", decor_palm), ("reeds", decor_reeds), ("rock", decor_rock)],
    "dusk": [("dead_tree", decor_dead_tree), ("skull", lambda: decor_skull("cattle")),
             ("cairn", decor_cairn), ("lantern", decor_lantern)],
}
ANIMATED = {"torch": (2, 6), "lantern": (2, 4)}   # frames, fps


# ================================================================ interface

def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def glyph_shape(kind, c, col, ox=0, oy=0, s=1.0):
    """Interface symbols drawn into a 32 x 32 box (scaled by s about its centre)."""
    def P(x, y):
        return (ox + 16 + (x - 16) * s, oy + 16 + (y - 16) * s)

    def poly(pts):
        c.poly([P(x, y) for x, y in pts], col)

    def rect(x, y, w, h):
        (x0, y0), (x1, y1) = P(x, y), P(x + w, y + h)
        c.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], col)

    def ringp(cx, cy, r0, r1, a0=None, a1=None):
        X, Y = P(cx, cy)
        for y in range(int(Y - r1 * s - 2), int(Y + r1 * s + 3)):
            for x in range(int(X - r1 * s - 2), int(X + r1 * s + 3)):
                d = math.hypot(x + 0.5 - X, y + 0.5 - Y) / s
                if r0 <= d <= r1:
                    if a0 is not None:
                        ang = math.atan2(y + 0.5 - Y, x + 0.5 - X)
                        if not a0 <= ang <= a1:
                            continue
                    c.px(x, y, col)
    if kind == "play":
        poly([(10, 6), (26, 16), (10, 26)])
    elif kind == "left":
        poly([(22, 6), (6, 16), (22, 26)])
    elif kind == "right":
        poly([(10, 6), (26, 16), (10, 26)])
    elif kind == "next":
        poly([(5, 7), (16, 16), (5, 25)])
        poly([(15, 7), (26, 16), (15, 25)])
        rect(25, 7, 3, 18)
    elif kind == "arrow_left":
        poly([(4, 16), (15, 5), (15, 11), (27, 11), (27, 21), (15, 21), (15, 27)])
    elif kind == "arrow_right":
        poly([(28, 16), (17, 5), (17, 11), (5, 11), (5, 21), (17, 21), (17, 27)])
    elif kind == "up":
        poly([(16, 4), (28, 17), (21, 17), (21, 28), (11, 28), (11, 17), (4, 17)])
    elif kind == "pause":
        rect(8, 6, 6, 20)
        rect(18, 6, 6, 20)
    elif kind == "menu":
        for y in (7, 14, 21):
            rect(6, y, 20, 4)
    elif kind == "close":
        poly([(6, 9), (9, 6), (16, 13), (23, 6), (26, 9), (19, 16), (26, 23), (23, 26),
              (16, 19), (9, 26), (6, 23), (13, 16)])
    elif kind == "restart":
        ringp(16, 17, 6.5, 10.5, -math.pi * 0.95, math.pi * 0.62)
        poly([(2, 14), (12, 14), (7, 6)])
    elif kind in ("sound_on", "sound_off"):
        rect(4, 12, 6, 8)
        poly([(9, 12), (17, 5), (17, 27), (9, 20)])
        if kind == "sound_on":
            ringp(16, 16, 5, 7, -0.9, 0.9)
            ringp(16, 16, 9.5, 11.5, -0.9, 0.9)
        else:
            poly([(19, 11), (21, 9), (29, 19), (27, 21)])
            poly([(19, 19), (27, 9), (29, 11), (21, 21)])
    elif kind == "video":
        rect(3, 10, 18, 13)
        poly([(20, 14), (29, 8), (29, 25), (20, 19)])
    elif kind == "clock":
        ringp(16, 16, 9.5, 12.5)
        rect(15, 8, 3, 9)
        rect(15, 15, 7, 3)
    elif kind == "lock":
        ringp(16, 13, 4.5, 8, -math.pi, 0)
        rect(8, 12, 3, 3)
        rect(21, 12, 3, 3)
        rect(6, 14, 20, 14)
    elif kind == "attack":
        # a broad blade pointing up and right, with a cross guard and a grip
        poly([(9, 20), (24, 5), (28, 4), (27, 8), (12, 23)])
        poly([(5, 17), (8, 14), (18, 24), (15, 27)])
        poly([(7, 23), (10, 26), (6, 30), (3, 27)])


def ui_symbol(kind, size=32, fill=CREAM, shade_col=None, s=1.0, shadow=True):
    """A symbol in cream with a dark outline and a one-pixel drop shadow below."""
    c = Canvas(size, size)
    off = (size - 32) // 2
    g = Canvas(size, size)
    glyph_shape(kind, g, fill, off, off, s)
    if shade_col:
        bb = g.bbox()
        if bb:
            y0, y1 = bb[1], bb[3]
            for i, v in enumerate(g.p):
                if v[3] and (i // size) > y0 + (y1 - y0) * 0.62:
                    g.p[i] = shade_col
    g.outline(OUTLINE)
    if shadow:
        sh = g.copy()
        silhouette(sh, INK)
        c.blit(with_alpha(sh, 150), 0, 2)
    c.blit(g, 0, 0)
    return c


def round_button(kind, pressed):
    c = Canvas(96, 96)
    cx = cy = 48
    rim_ramp = [SAND[1], SAND[2], SAND[3], SAND[4], SAND[5]]
    rim = part(96, 96, lambda k: disc(k, cx, cy, 46, WHITE), rim_ramp if not pressed else
               list(reversed(rim_ramp)), strength=1.2)
    c.blit(rim, 0, 0)
    face = [INDIGO[1], INDIGO[2], INDIGO[3]] if not pressed else [INDIGO[0], INDIGO[1], INDIGO[2]]
    disc(c, cx, cy, 40, OUTLINE)
    disc(c, cx, cy, 39, face[1])
    # a soft highlight crescent on the upper left of the face
    if not pressed:
        hl = Canvas(96, 96)
        disc(hl, cx - 4, cy - 5, 33, face[2])
        clear_ellipse(hl, cx + 2, cy + 2, 34, 34)
        c.blit(hl, 0, 0)
    else:
        sh = Canvas(96, 96)
        disc(sh, cx, cy, 39, face[0])
        clear_ellipse(sh, cx + 3, cy + 4, 37, 37)
        c.blit(sh, 0, 0)
    ring(c, cx, cy, 45.6, 47.5, OUTLINE)
    if kind == "fire":
        return c  # a plain face: the game lays the held weapon's picture over it
    sym_kind = {"left": "left", "right": "right", "jump": "up", "attack": "attack",
                "pause": "pause"}[kind]
    fill = CREAM if not pressed else TURQ[4]
    sym = ui_symbol(sym_kind, 96, fill, SAND[4] if not pressed else TURQ[3], s=1.8,
                    shadow=not pressed)
    c.blit(sym, 0, 2 if pressed else 0)
    return c


def nine_button(pressed):
    c = Canvas(48, 48)
    lip = 0 if pressed else 4
    top = 4 if pressed else 0
    rrect(c, 0, top, 48, 48 - top, 8, OUTLINE)
    rrect(c, 1, top + 1, 46, 46 - top, 7, TERRA[1] if not pressed else TERRA[0])
    face = [SAND[3], SAND[4], SAND[5]] if not pressed else [SAND[2], SAND[3], SAND[4]]
    rrect(c, 1, top + 1, 46, 46 - top - lip, 7, face[1])
    for x in range(48):
        for y in range(top + 1, top + 4):
            if c.get(x, y) == face[1]:
                c.set(x, y, face[2] if y == top + 2 else face[1])
    for x in range(48):
        for y in range(36, 48 - lip):
            if c.get(x, y) == face[1] and y >= 48 - lip - 3:
                c.set(x, y, face[0])
    return c


def panel(dark):
    c = Canvas(64, 64)
    frame = GOLD if dark else TERRA
    face = (mix(INDIGO[1], INK, 0.3)[:3] + (236,)) if dark else rgb("#f6dcae")
    rrect(c, 0, 0, 64, 64, 10, OUTLINE)
    rrect(c, 1, 1, 62, 62, 9, frame[2])
    rrect(c, 2, 2, 60, 60, 8, frame[3])
    rrect(c, 4, 4, 56, 56, 6, frame[1])
    rrect(c, 5, 5, 54, 54, 5, OUTLINE)
    # the face (its alpha is set, not blended, so the dark panel stays see-through)
    tmp = Canvas(64, 64)
    rrect(tmp, 6, 6, 52, 52, 4, WHITE)
    for i, v in enumerate(tmp.p):
        if v[3]:
            c.p[i] = face
    if not dark:
        for x in range(7, 57):
            c.set(x, 6, rgb("#fff0d0"))
            c.set(x, 57, rgb("#e8c490"))
    # lit top edge of the frame, shaded bottom
    for x in range(8, 56):
        c.set(x, 2, frame[4])
        c.set(x, 61, frame[1])
    # corner studs: turquoise set in gold
    for sx, sy in ((7, 7), (56, 7), (7, 56), (56, 56)):
        disc(c, sx + 0.5, sy + 0.5, 4.2, OUTLINE)
        disc(c, sx + 0.5, sy + 0.5, 3.2, GOLD[2])
        disc(c, sx + 0.5, sy + 0.5, 2, TURQ[2])
        c.set(sx - 1, sy - 1, TURQ[4])
    return c


def icon(kind):
    c = Canvas(32, 32)
    if kind == "coin":
        disc(c, 16, 16, 13, GOLD[1])
        disc(c, 15.5, 15.5, 12, GOLD[3])
        disc(c, 16, 16, 9, GOLD[2])
        disc(c, 15.5, 15.5, 8, GOLD[3])
        c.rect(14, 10, 3, 12, GOLD[4])
        c.rect(14, 10, 3, 1, WHITE)
        c.rect(9, 8, 3, 2, WHITE)
        return c.outline(OUTLINE)
    if kind == "diamond":
        c.poly([(4, 12), (10, 5), (22, 5), (28, 12), (16, 28)], TURQ[2])
        c.poly([(4, 12), (10, 5), (13, 12)], TURQ[4])
        c.poly([(13, 12), (10, 5), (22, 5), (19, 12)], TURQ[3])
        c.poly([(19, 12), (22, 5), (28, 12)], TURQ[2])
        c.poly([(4, 12), (13, 12), (16, 28)], TURQ[3])
        c.poly([(19, 12), (28, 12), (16, 28)], TURQ[1])
        c.set(11, 7, WHITE)
        c.set(12, 8, WHITE)
        return c.outline(OUTLINE)
    if kind == "heart":
        hr = Canvas(32, 32)
        disc(hr, 10.5, 12, 6.5, WHITE)
        disc(hr, 21.5, 12, 6.5, WHITE)
        hr.poly([(4.2, 13.5), (27.8, 13.5), (16, 27)], WHITE)
        hr.shade_lit([REDS[0], REDS[1], REDS[2], REDS[2], REDS[3]], strength=1.4)
        c.blit(hr, 0, 0)
        c.rect(8, 9, 3, 2, REDS[4])
        c.set(8, 11, REDS[4])
        return c.outline(OUTLINE)
    if kind == "lock":
        g = Canvas(32, 32)
        ring(g, 16, 13, 4.5, 8.2, STONE[4])
        body = Canvas(32, 32)
        rrect(body, 6, 14, 20, 14, 2, GOLD[3])
        for i, v in enumerate(g.p):
            if v[3] and i // 32 >= 14:
                g.p[i] = CLEAR
        g.shade_lit(STONE[2:], strength=1.2)
        c.blit(g, 0, 0)
        body.shade_lit(GOLD[1:], strength=1.2)
        c.blit(body, 0, 0)
        c.rect(15, 19, 2, 5, OUTLINE)
        disc(c, 16, 19.5, 2, OUTLINE)
        c.rect(7, 15, 18, 1, GOLD[4])
        return c.outline(OUTLINE)
    return ui_symbol(kind, 32, CREAM, SAND[4])


def health_frame():
    c = Canvas(256, 32)
    rrect(c, 0, 0, 256, 32, 8, OUTLINE)
    rrect(c, 1, 1, 254, 30, 7, BRASS[2])
    for x in range(3, 253):
        c.set(x, 1, BRASS[4])
        c.set(x, 2, BRASS[3])
        c.set(x, 29, BRASS[1])
        c.set(x, 30, BRASS[1])
    c.rect(7, 5, 242, 22, OUTLINE)
    c.rect(8, 6, 240, 20, INDIGO[0])
    c.rect(8, 6, 240, 2, mix(INDIGO[0], INK, 0.6))
    for sx in (3, 252):
        c.rect(sx - 1, 12, 3, 8, TURQ[2])
        c.rect(sx - 1, 12, 1, 8, TURQ[4])
    for x in range(16, 248, 24):
        c.set(x, 3, BRASS[4])
        c.set(x, 28, BRASS[0])
    return c


def health_fill():
    c = Canvas(240, 20)
    for x in range(240):
        t = x / 239
        base = mix(REDS[2], REDS[3], t)
        hi = mix(REDS[3], REDS[4], t)
        lo = mix(REDS[1], REDS[2], t)
        for y in range(20):
            col = base
            if y < 2:
                col = hi
            elif y == 2 or y == 3:
                col = hi if bayer(x, y) < 0.5 else base
            elif y >= 16:
                col = lo
            c.set(x, y, col)
        if x % 40 == 0 and x:
            for y in range(4, 16):
                c.set(x, y, mix(c.get(x, y), REDS[1], 0.3))
    c.rect(4, 4, 30, 1, mix(REDS[4], WHITE, 0.5))
    return c


def pill(c, x, y, w, h, col):
    rrect(c, x, y, w, h, h // 2, col)


def slider(kind):
    if kind == "knob":
        c = Canvas(32, 32)
        k = part(32, 32, lambda g: disc(g, 16, 16, 13, WHITE), SAND[1:], strength=1.3)
        c.blit(k, 0, 0)
        disc(c, 16, 16, 5.2, OUTLINE)
        disc(c, 16, 16, 4.2, TURQ[2])
        c.set(14, 14, TURQ[4])
        c.set(15, 14, TURQ[4])
        return c.outline(OUTLINE)
    c = Canvas(256, 16)
    pill(c, 0, 0, 256, 16, OUTLINE)
    if kind == "track":
        pill(c, 1, 1, 254, 14, INDIGO[1])
        c.rect(6, 2, 244, 2, INDIGO[0])
        c.rect(6, 12, 244, 1, INDIGO[3])
    else:
        pill(c, 1, 1, 254, 14, TURQ[2])
        c.rect(6, 2, 244, 2, TURQ[4])
        c.rect(6, 4, 244, 1, TURQ[3])
        c.rect(6, 11, 244, 3, TURQ[1])
    return c


def toggle(on):
    c = Canvas(64, 32)
    pill(c, 0, 2, 64, 28, OUTLINE)
    pill(c, 1, 3, 62, 26, TURQ[2] if on else INDIGO[2])
    c.rect(10, 5, 44, 2, TURQ[1] if on else INDIGO[1])
    c.rect(10, 25, 44, 1, TURQ[3] if on else INDIGO[3])
    kx = 46 if on else 18
    k = part(64, 32, lambda g: disc(g, kx, 16, 11, WHITE), SAND[1:] if on else STONE[2:],
             strength=1.3)
    c.blit(k, 0, 0)
    ring(c, kx, 16, 11, 12.2, OUTLINE)
    if on:
        # a check mark on the track, away from the knob
        for i, (x, y) in enumerate(((12, 16), (13, 17), (14, 18), (15, 17), (16, 16), (17, 15),
                                    (18, 14), (19, 13))):
            c.set(x, y, CREAM)
            c.set(x, y + 1, CREAM)
    else:
        ring(c, 46, 16, 3, 4.6, INDIGO[4])
    return c


def level_button(locked):
    c = Canvas(96, 96)
    rrect(c, 2, 4, 92, 92, 14, OUTLINE)            # drop shadow base
    rrect(c, 2, 0, 92, 92, 14, OUTLINE)
    face = SAND if not locked else [mix(v, INDIGO[2], 0.55) for v in SAND]
    trim = GOLD if not locked else [mix(v, INDIGO[2], 0.55) for v in GOLD]
    rrect(c, 3, 1, 90, 93, 13, face[1])
    rrect(c, 3, 1, 90, 88, 13, face[3])
    rrect(c, 3, 1, 90, 4, 4, face[4])
    rrect(c, 12, 10, 72, 70, 9, OUTLINE)
    rrect(c, 13, 11, 70, 68, 8, face[2])
    rrect(c, 13, 11, 70, 3, 2, face[1])
    for x in range(14, 82):
        c.set(x, 77, face[4])
    for sx, sy in ((8, 6), (87, 6), (8, 83), (87, 83)):
        disc(c, sx + 0.5, sy + 0.5, 2.6, OUTLINE)
        disc(c, sx + 0.5, sy + 0.5, 1.6, trim[3])
    if locked:
        lk = icon("lock").scaled(2)
        c.blit(lk, 16, 13)
    return c


def result_star():
    c = Canvas(64, 64)
    pts = star_points(32, 34, 29, 13)
    st = Canvas(64, 64)
    st.poly(pts, GOLD[3])
    # facets: each arm split into a lit and a shaded half
    for i in range(5):
        tip = pts[i * 2]
        left = pts[(i * 2 - 1) % 10]
        right = pts[(i * 2 + 1) % 10]
        ang = math.atan2(tip[1] - 34, tip[0] - 32)
        lit_side = math.cos(ang + math.pi * 0.25) < 0.3
        st.poly([(32, 34), tip, left], GOLD[4] if lit_side else GOLD[3])
        st.poly([(32, 34), tip, right], GOLD[3] if lit_side else GOLD[2])
    c.blit(st, 0, 0)
    c.outline(OUTLINE)
    for x, y in ((22, 25), (23, 26), (23, 25)):
        c.set(x, y, WHITE)
    # a turquoise glint to one side
    for dx, dy in ((0, -3), (0, -2), (0, 2), (0, 3), (-3, 0), (-2, 0), (2, 0), (3, 0), (0, 0),
                   (0, -1), (0, 1), (-1, 0), (1, 0)):
        c.set(54 + dx, 10 + dy, TURQ[4] if abs(dx) + abs(dy) > 1 else WHITE)
    return c


# ---------------------------------------------------------------- the title

LOGO_LETTERS = {
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", "###"],
    "R": ["####.", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#"],
    "G": [".####", "#....", "#.###", "#...#", "#...#", ".###."],
    "E": ["####", "#...", "###.", "#...", "#...", "####"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
}


def logo():
    W, H = 480, 128
    B = 8                      # one letter cell in pixels
    text = "MIRAGE RUN"
    units = sum((len(LOGO_LETTERS[ch][0]) + 1) if ch != " " else 2 for ch in text) - 1
    x0 = (W - units * B) // 2 - 3
    y0 = 24
    face = {}                  # (x, y) -> which word
    ux = 0
    word = 0
    for ch in text:
        if ch == " ":
            ux += 2
            word = 1
            continue
        g = LOGO_LETTERS[ch]
        for r, row in enumerate(g):
            for k, v in enumerate(row):
                if v != "#":
                    continue

                def on(rr, kk, g=g):
                    return 0 <= rr < len(g) and 0 <= kk < len(g[0]) and g[rr][kk] == "#"
                for py in range(B):
                    for px_ in range(B):
                        # bevel convex corners so the blocks read as carved letters
                        cut = 3
                        if not on(r - 1, k) and not on(r, k - 1) and px_ + py < cut:
                            continue
                        if not on(r - 1, k) and not on(r, k + 1) and (B - 1 - px_) + py < cut:
                            continue
                        if not on(r + 1, k) and not on(r, k - 1) and px_ + (B - 1 - py) < cut:
                            continue
                        if not on(r + 1, k) and not on(r, k + 1) and (B - 1 - px_) + (B - 1 - py) < cut:
                            continue
                        face[(x0 + (ux + k) * B + px_, y0 + r * B + py)] = word
        ux += len(g[0]) + 1
    c = Canvas(W, H)
    # behind the words: a banded sun and low dunes, kept soft so the title leads
    sun = Canvas(W, H)
    for y in range(8, 84):
        for x in range(176, 304):
            d = math.hypot(x + 0.5 - 240, y + 0.5 - 78)
            if d < 62:
                band = (y - 16) / 62
                if band > 0.45 and (y % 6) < 1 + band * 3:
                    continue
                sun.set(x, y, mix(GOLD[4], REDS[3], clamp01(band)))
    c.blit(with_alpha(sun, 200), 0, 0)
    dunes = Canvas(W, H)
    for x in range(24, W - 24):
        u = (x - 24) / (W - 48)
        env = math.sin(math.pi * u) ** 0.6          # the motif tapers off at both ends
        h1 = (16 + 6 * math.sin(x / 37.0) + 4 * math.sin(x / 13.0 + 1)) * env
        h2 = (9 + 5 * math.sin(x / 29.0 + 2)) * env
        bot = 106 + 12 * env
        for y in range(int(106 - h1), int(bot)):
            dunes.set(x, y, TERRA[2] if math.cos(x / 37.0) > -0.2 else TERRA[1])
        for y in range(int(112 - h2), int(bot)):
            dunes.set(x, y, SAND[3] if math.cos(x / 29.0 + 2) > -0.3 else SAND[2])
        if bot - 1 > 112 - h2:
            dunes.set(x, int(bot) - 1, SAND[1])
    c.blit(dunes, 0, 0)
    # heat shimmer: thin bright wavy lines drifting over the dunes
    for k, (yy, amp, col) in enumerate(((92, 1.6, GOLD[4]), (99, 1.2, SAND[5]), (106, 1.0, CREAM))):
        for x in range(40 + k * 20, W - 40 - k * 20):
            if (x // 9 + k) % 4 == 0:
                continue
            y = int(round(yy + amp * math.sin(x / 6.0 + k)))
            c.set(x, y, col)
    # the letters: extrusion down-right, outline, then the face
    letters = Canvas(W, H)
    depth = 6
    for (x, y), w in face.items():
        for d in range(1, depth + 1):
            letters.set(x + d // 2, y + d, TERRA[1] if w == 0 else TURQ[0])
    for (x, y), w in face.items():
        letters.set(x, y, WHITE)
    letters.outline(OUTLINE, diagonal=True)
    letters.outline(OUTLINE)
    top = y0
    bottom = y0 + 6 * B
    for (x, y), w in face.items():
        t = (y - top) / (bottom - top)
        if w == 0:
            ramp_ = [CREAM, SAND[5], SAND[4], GOLD[3], GOLD[2]]
        else:
            ramp_ = [TURQ[4], TURQ[4], TURQ[3], TURQ[2], TURQ[1]]
        col = dpick(ramp_, t, x, y)
        # a heat-haze line cut across the lower third of the letters
        if abs(y - (top + 33 + 1.5 * math.sin(x / 7.0))) < 0.8:
            col = mix(col, WHITE, 0.55)
        letters.set(x, y, col)
    # lit top-left lips of every letter
    src = dict(face)
    for (x, y), w in src.items():
        if (x, y - 1) not in src or (x - 1, y) not in src:
            letters.set(x, y, WHITE if w == 0 else rgb("#e0fff6"))
    c.blit(letters, 0, 0)
    return c


# ================================================================ writing it all out

def screen(name, hud=False):
    """One 640 x 360 screen of a theme laid out the way a level uses the pieces."""
    th = THEME[name]
    W, H = 640, 360
    c = Canvas(W, H)
    sky, far, near = {"desert": bg_desert, "tomb": bg_tomb, "oasis": bg_oasis,
                      "dusk": bg_dusk}[name]()
    for layer, y, scroll in ((sky, 0, 0), (far, 128, 140), (near, 182, 260)):
        for k in range(-1, 3):
            c.blit(layer, k * layer.w - scroll, y)
    top = ground_top(th)
    fill = ground_fill(th)
    left, right, fl, fr = ground_edges(th)
    gy = 296
    cols = [None] * 20
    for i in list(range(0, 9)) + list(range(12, 20)):
        cols[i] = "mid"
    cols[8] = "right"
    cols[12] = "left"
    for i, kind in enumerate(cols):
        if kind is None:
            continue
        t = {"mid": top, "left": left, "right": right}[kind]
        f = {"mid": fill, "left": fl, "right": fr}[kind]
        c.blit(t, i * 32, gy)
        c.blit(f, i * 32, gy + 32)
    sp = spikes(th)
    for i in (9, 10, 11):
        c.blit(sp, i * 32, H - 16)
    mid, pl, pr = platform_set(th)
    for i, t in enumerate((pl, mid, mid, pr)):
        c.blit(t, 232 + i * 32, 196)
    le = ledge(th)
    for i in range(3):
        c.blit(le, 440 + i * 32, 232)
    c.blit(moving_platform(th), 40, 214)
    c.blit(springs(th).crop(0, 0, 32, 32), 536, gy - 32 + 5)
    xs = {"desert": (70, 170, 420, 600), "tomb": (90, 180, 420, 600),
          "oasis": (150, 440, 600), "dusk": (120, 190, 430, 600)}[name]
    for (dname, fn), x in zip(DECOR[name], xs):
        im = fn()
        frames, _ = ANIMATED.get(dname, (1, None))
        im = im.crop(0, 0, im.w // frames, im.h)
        oy = 4 if name == "oasis" else 1
        c.blit(im, x - im.w // 2, gy - im.h + oy)
    if hud:
        c.blit(health_frame(), 12, 10)
        c.blit(health_fill().crop(0, 0, 180, 20), 20, 16)
        c.blit(icon("coin"), 280, 10)
        draw_text(c, 316, 14, "x 42", WHITE, 2)
        c.blit(with_alpha(round_button("pause", False), 150).crop(0, 0, 96, 96), 540, 6)
        for k, x in (("left", 16), ("right", 120)):
            c.blit(with_alpha(round_button(k, k == "right"), 130), x, 254)
        c.blit(with_alpha(round_button("jump", False), 130), 528, 254)
        c.blit(with_alpha(round_button("attack", False), 130), 424, 254)
    return c


def contact_sheet():
    """Four theme screens, two by two, plus the title and the interface along the bottom."""
    sheet = Canvas(1280, 720 + 200, INDIGO[1])
    for i, name in enumerate(THEMES):
        sheet.blit(screen(name, hud=(i == 0)), (i % 2) * 640, (i // 2) * 360)
    y = 728
    sheet.blit(logo(), 8, y + 30)
    pn = panel(True)
    sheet.blit(pn, 500, y + 8)
    sheet.blit(panel(False), 570, y + 8)
    sheet.blit(nine_button(False), 644, y + 8)
    sheet.blit(nine_button(True), 696, y + 8)
    x = 500
    for k in ICONS:
        sheet.blit(icon(k), x, y + 84)
        x += 34
    sheet.blit(level_button(False), 1010, y + 8)
    sheet.blit(level_button(True), 1110, y + 8)
    sheet.blit(result_star(), 1210, y + 20)
    sheet.blit(toggle(True), 760, y + 10)
    sheet.blit(toggle(False), 830, y + 10)
    sheet.blit(slider("track"), 500, y + 128)
    sheet.blit(slider("fill").crop(0, 0, 150, 16), 500, y + 128)
    sheet.blit(slider("knob"), 640, y + 120)
    draw_text(sheet, 780, y + 130, "The quick brown fox: 0123456789!", WHITE, 2)
    draw_text(sheet, 780, y + 160, "Level 3  Best 12.5s", CREAM, 3)
    return sheet


class Writer:
    """Writes sprites under <out>/sprites/<group>/ and remembers what it wrote."""

    def __init__(self, out):
        self.out = out
        self.files = []

    def sprite(self, group, name, canvas, frames=1, pivot=None, fps=None, border=None):
        path = os.path.join(self.out, "sprites", group, name + ".png")
        save_png(path, canvas)
        self.files.append(path)
        if frames > 1 or pivot is not None or border is not None:
            write_sidecar(path, frames=frames, pivot=pivot or (0.5, 0.5), fps=fps or 12,
                          border=border)
            self.files.append(path[:-4] + ".json")


def write_theme(wr, name):
    th = THEME[name]
    g = "theme_" + name
    top = ground_top(th)
    left, right, fill_l, fill_r = ground_edges(th)
    wr.sprite(g, "ground_top", top)
    wr.sprite(g, "ground_fill", ground_fill(th))
    wr.sprite(g, "ground_left_edge", left)
    wr.sprite(g, "ground_right_edge", right)
    wr.sprite(g, "ground_fill_left", fill_l)
    wr.sprite(g, "ground_fill_right", fill_r)
    mid, pl, pr = platform_set(th)
    wr.sprite(g, "platform", mid)
    wr.sprite(g, "platform_left", pl)
    wr.sprite(g, "platform_right", pr)
    wr.sprite(g, "ledge", ledge(th))
    wr.sprite(g, "moving_platform", moving_platform(th))
    wr.sprite(g, "spring", springs(th), frames=4, pivot=(0.5, 0.0), fps=16)
    wr.sprite(g, "spikes", spikes(th))
    sky, far, near = {"desert": bg_desert, "tomb": bg_tomb, "oasis": bg_oasis,
                      "dusk": bg_dusk}[name]()
    wr.sprite(g, "bg_sky", sky)
    wr.sprite(g, "bg_far", far)
    wr.sprite(g, "bg_near", near)
    for dname, fn in DECOR[name]:
        frames, fps = ANIMATED.get(dname, (1, None))
        wr.sprite(g, "decor_" + dname, fn(), frames=frames, pivot=(0.5, 0.0), fps=fps)


ICONS = ("coin", "diamond", "heart", "lock", "play", "restart", "menu", "next", "close",
         "sound_on", "sound_off", "video", "clock", "arrow_left", "arrow_right")


def write_ui(wr):
    g = "ui"
    for kind in ("left", "right", "jump", "attack", "fire", "pause"):
        wr.sprite(g, "btn_" + kind, round_button(kind, False))
        wr.sprite(g, "btn_" + kind + "_pressed", round_button(kind, True))
    wr.sprite(g, "button", nine_button(False), border=(12, 12, 12, 12))
    wr.sprite(g, "button_pressed", nine_button(True), border=(12, 12, 12, 12))
    wr.sprite(g, "panel", panel(False), border=(16, 16, 16, 16))
    wr.sprite(g, "panel_dark", panel(True), border=(16, 16, 16, 16))
    for k in ICONS:
        wr.sprite(g, k if k.startswith("arrow") else "icon_" + k, icon(k))
    wr.sprite(g, "health_frame", health_frame(), border=(12, 12, 8, 8))
    wr.sprite(g, "health_fill", health_fill())
    wr.sprite(g, "slider_track", slider("track"), border=(8, 8, 7, 7))
    wr.sprite(g, "slider_fill", slider("fill"), border=(8, 8, 7, 7))
    wr.sprite(g, "slider_knob", slider("knob"))
    wr.sprite(g, "toggle_on", toggle(True))
    wr.sprite(g, "toggle_off", toggle(False))
    wr.sprite(g, "level_button", level_button(False))
    wr.sprite(g, "level_button_locked", level_button(True))
    wr.sprite(g, "logo", logo())
    wr.sprite(g, "result_star", result_star())


def write_font(wr):
    sheet, meta = make_font()
    d = os.path.join(wr.out, "fonts")
    os.makedirs(d, exist_ok=True)
    save_png(os.path.join(d, "pixel.png"), sheet)
    repo.write_json(os.path.join(d, "pixel.json"), meta, repo.ONE_LINE)
    wr.files += [os.path.join(d, "pixel.png"), os.path.join(d, "pixel.json")]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=repo.CONTENT,
                    help="content folder to write into (default: the repository's content/)")
    ap.add_argument("--only", choices=THEMES + ("ui", "font"), action="append",
                    help="draw only these parts (repeatable)")
    ap.add_argument("--preview", metavar="PNG",
                    help="also compose one screen per theme into this contact sheet")
    args = ap.parse_args(argv)
    wr = Writer(args.out)
    parts = args.only or list(THEMES) + ["ui", "font"]
    for p in parts:
        if p in THEMES:
            write_theme(wr, p)
        elif p == "ui":
            write_ui(wr)
        else:
            write_font(wr)
    if args.preview:
        save_png(args.preview, contact_sheet())
        print("preview: %s" % args.preview)
    total = sum(os.path.getsize(f) for f in wr.files)
    print("wrote %d files, %.1f KB, into %s" % (len(wr.files), total / 1024.0, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
