#!/usr/bin/env python3
"""Draws Mirage Run's hero pieces, enemies, shots, effects and pickups.

    python3 tools/art/gen_characters.py [--out DIR] [--sheet FILE]

Writes PNG strips and their JSON sidecars under DIR (default: content/sprites of this
repository), plus hero/rig.json and hero/preview.png. Everything is drawn from shapes in
code with fixed seeds, so a run always writes the same bytes. --sheet also writes a contact
sheet of everything (for checking the art, not shipped).

Unmirrored art faces right; the game mirrors it with a negative x scale. Light comes from
the upper left. Shapes are described in "local" coordinates around a pivot and placed
with a Pen (offset + rotation), so a figure can be posed by turning its joints.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import raster as R  # noqa: E402
import repo  # noqa: E402
from raster import Canvas, rgb, mix, shade  # noqa: E402

PPU = 32

# ---------------------------------------------------------------- palette

OUTLINE = rgb("#1a1226")
INDIGO = rgb("#2b2150")


def ramp4(deep, dark, base, light):
    return [rgb(deep), rgb(dark), rgb(base), rgb(light)]


SKIN = ramp4("#6e3a32", "#b06a4c", "#dc9a6c", "#f6c794")
HAIR = ramp4("#1e1424", "#3a2230", "#5a3436", "#7a4a40")
SCARF = ramp4("#123e4e", "#1d7480", "#2fb0a4", "#7ae6cf")
VEST = ramp4("#4a1c22", "#86352c", "#b9533a", "#e07d4e")
SHIRT = ramp4("#7a5a48", "#c29a6c", "#e6c88e", "#fbe8b8")
TROUSER = ramp4("#1c1636", "#2e2a58", "#45457c", "#6668a0")
LEATHER = ramp4("#2a1820", "#55322a", "#84522f", "#b27a45")
METAL = ramp4("#1c1a2e", "#3a3a58", "#64688c", "#a6acc8")
GOLD = ramp4("#6a3c12", "#b0701c", "#e6a832", "#ffe28a")
SAND = ramp4("#7a5438", "#b8895a", "#dcb57c", "#f6dca6")
KHAKI = ramp4("#4a3a26", "#7c6440", "#a88c5a", "#cdb27a")
OLIVE = ramp4("#28261a", "#4a4a2c", "#6e6c3e", "#94905a")
TERRA = ramp4("#4e1c1c", "#8a3326", "#c0523a", "#e88358")
BANDAGE = ramp4("#4e4048", "#9c9082", "#d8d0b6", "#fbf6e4")
TURQ = ramp4("#0e3a48", "#1a7a84", "#2cc0b0", "#9af4dc")
IRON = ramp4("#141024", "#26203e", "#3c3560", "#645c8c")
CHITIN = ramp4("#3a1a14", "#7a3a1e", "#b06426", "#dc9440")
SCORP = ramp4("#3a1416", "#7a2c22", "#ad4e2c", "#dc7a40")
LAPIS = ramp4("#0e1a3a", "#1a3a6e", "#2a64a0", "#5aa8d0")
RED = ramp4("#4a0e14", "#9a1e22", "#e0402e", "#ff8a5a")

WHITE = rgb("#fff8e6")
HOT = [rgb("#fffbe8"), rgb("#ffe9a0"), rgb("#ffc850"), rgb("#ff8a2a"), rgb("#d9482a"),
       rgb("#8a2630")]
SMOKE = [rgb("#241c38"), rgb("#3a3050"), rgb("#5a4e68"), rgb("#847688")]
GUNSMOKE = [rgb("#4a4058"), rgb("#8a8094"), rgb("#b8b0b8"), rgb("#e6e0da")]
CURSE = [rgb("#1c1034"), rgb("#36205a"), rgb("#5a3a80"), rgb("#8a62a8"), rgb("#7ae6cf")]
EYE_GLOW = rgb("#8af8e0")


def darker(ramp, t=0.28):
    """The same ramp a shade darker and cooler, for the far-side limbs."""
    return [mix(c, INDIGO, t) for c in ramp]


def tinted(ramp, colour, t):
    return [mix(c, colour, t) for c in ramp]


# ---------------------------------------------------------------- pens and layers

class Pen:
    """Places local shapes: local (x, y) -> origin + rotate(angle) * (x*sx, y)."""

    def __init__(self, ox, oy, ang=0.0, sx=1.0, scale=1.0):
        self.ox, self.oy, self.ang, self.sx, self.k = ox, oy, ang, sx, scale
        self.c = math.cos(ang)
        self.s = math.sin(ang)

    def T(self, x, y):
        x *= self.sx * self.k
        y *= self.k
        return (self.ox + x * self.c - y * self.s, self.oy + x * self.s + y * self.c)

    def inv(self, X, Y):
        """Screen point back to local coordinates (for textures that move with a part)."""
        dx, dy = X - self.ox, Y - self.oy
        x = dx * self.c + dy * self.s
        y = -dx * self.s + dy * self.c
        return x / (self.sx * self.k), y / self.k

    def child(self, x, y, dang=0.0):
        ox, oy = self.T(x, y)
        return Pen(ox, oy, self.ang + dang * self.sx, self.sx, self.k)

    def poly(self, cv, pts, col):
        cv.poly([self.T(x, y) for x, y in pts], col)

    def capsule(self, cv, x0, y0, x1, y1, r, col):
        a = self.T(x0, y0)
        b = self.T(x1, y1)
        cv.capsule(a[0], a[1], b[0], b[1], r * self.k, col)

    def ellipse(self, cv, cx, cy, rx, ry, col, steps=28):
        if abs(self.s) < 1e-6 and self.c > 0 and self.k == 1:
            x, y = self.T(cx, cy)
            cv.ellipse(x, y, rx, ry, col)
            return
        pts = [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
               for i in range(steps)]
        self.poly(cv, pts, col)

    def px(self, cv, x, y, col):
        X, Y = self.T(x, y)
        cv.px(int(math.floor(X)), int(math.floor(Y)), col)

    def line(self, cv, x0, y0, x1, y1, col):
        a = self.T(x0, y0)
        b = self.T(x1, y1)
        cv.line(math.floor(a[0]), math.floor(a[1]), math.floor(b[0]), math.floor(b[1]), col)


class Sprite:
    """A frame built from parts. Each part is drawn as a flat mask on its own layer,
    shaded from its ramp, given details, then laid over the parts before it with a thin
    dark crease where it overlaps them, so overlapping limbs stay readable."""

    def __init__(self, w, h):
        self.cv = Canvas(w, h)

    def part(self, ramp, draw, detail=None, crease=True, shadow=1):
        layer = Canvas(self.cv.w, self.cv.h)
        draw(layer)
        if ramp is not None:
            R.auto_shade(layer, ramp, shadow)
        if detail:
            # details may take the part's ramp as a second argument
            if detail.__code__.co_argcount - len(detail.__defaults__ or ()) >= 2:
                detail(layer, ramp)
            else:
                detail(layer)
        if crease:
            self._crease(layer)
        self.cv.blit(layer, 0, 0)
        return layer

    def _crease(self, layer):
        w, h = layer.w, layer.h
        for y in range(h):
            for x in range(w):
                if layer.p[y * w + x][3]:
                    continue
                d = self.cv.p[y * w + x]
                if not d[3]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if layer.get(x + dx, y + dy)[3]:
                        self.cv.p[y * w + x] = mix(d, OUTLINE, 0.55)[:3] + (d[3],)
                        break

    def finish(self, outline=True):
        if outline:
            self.cv.outline(OUTLINE)
        return self.cv


def glow(cv, cx, cy, r, col, peak=0.55):
    """Soft round glow (straight alpha), strongest in the middle."""
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            if d < 1:
                a = peak * (1 - d) ** 1.6
                cv.px(x, y, col[:3] + (int(255 * a),))


# ---------------------------------------------------------------- output bookkeeping

class Out:
    def __init__(self, root):
        self.root = root
        self.written = []

    def sprite(self, name, frames, pivot=(0.5, 0.5), fps=12):
        cv = R.strip(frames) if isinstance(frames, list) else frames
        n = len(frames) if isinstance(frames, list) else 1
        path = os.path.join(self.root, name + ".png")
        R.save_png(path, cv)
        R.write_sidecar(path, frames=n, pivot=pivot, fps=fps, ppu=PPU)
        self.written.append((name, cv, n))
        return cv

    def json(self, name, data):
        repo.write_json(os.path.join(self.root, name), data, repo.ROWS)


# ================================================================ hero
#
# Each piece is drawn around its joint (local (0, 0), a pixel centre), then cropped; the
# pivot is that joint. Attachment points (local, y down) say where children hang, so the
# rig and the preview come from the same numbers as the drawings.

PIECE_SCRATCH = 96
PIECE_ORIGIN = 48


def draw_piece(parts, back=False):
    """parts: list of (ramp, draw(pen, cv), detail(pen, cv) or None). Returns
    (canvas, pivot_px) where pivot_px is the joint pixel inside the cropped canvas."""
    sp = Sprite(PIECE_SCRATCH, PIECE_SCRATCH)
    pen = Pen(PIECE_ORIGIN + 0.5, PIECE_ORIGIN + 0.5)
    for ramp, draw, detail in parts:
        rr = darker(ramp) if back else ramp
        sp.part(rr, lambda cv, d=draw: d(pen, cv),
                (lambda cv, d=detail, r=rr: d(pen, cv, r)) if detail else None)
    cv = sp.finish()
    x0, y0, x1, y1 = cv.bbox()
    out = cv.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
    return out, (PIECE_ORIGIN - x0, PIECE_ORIGIN - y0)


# -- pieces. Each returns list of parts; attachments are in HERO_ATTACH.

def p_head():
    def skull(p, cv):
        p.ellipse(cv, 1.0, -7.0, 6.0, 6.5, SKIN[2])
        p.poly(cv, [(2, -3), (7, -5), (7, -3), (5, 0), (1, 0)], SKIN[2])  # jaw
        p.poly(cv, [(6, -8), (8.6, -5.4), (6, -4.5)], SKIN[2])  # nose

    def face(p, cv, r):
        p.px(cv, 4, -8, OUTLINE)
        p.px(cv, 4, -7, OUTLINE)
        p.px(cv, 5, -8, WHITE)
        p.px(cv, 3, -9, r[1])
        p.px(cv, 4, -10, HAIR[1])
        p.px(cv, 5, -10, HAIR[1])
        p.px(cv, 5, -3, r[1])
        p.px(cv, 6, -3, r[1])
        # ear
        p.px(cv, -1, -6, r[1])
        p.px(cv, -1, -5, r[1])
        p.px(cv, -2, -6, r[0])

    def hair(p, cv):
        p.poly(cv, [(-5.5, -4), (-5.6, -10), (-2, -13.8), (3, -14), (6.5, -11), (7, -9.6),
                    (3, -10.4), (1, -9.6), (-1, -9.4), (-2, -7), (-3, -4)], HAIR[2])

    def band(p, cv):
        p.poly(cv, [(-5.8, -10.2), (7.2, -11.4), (7.4, -9.4), (-5.6, -8.0)], SCARF[2])

    def band_detail(p, cv, r):
        p.px(cv, -4, -10, r[3])
        p.px(cv, 6, -11, r[3])

    def neck(p, cv):
        p.capsule(cv, 0.5, -2, 0.5, 0.5, 2.2, SKIN[2])

    return [(SKIN, neck, None), (SKIN, skull, face), (HAIR, hair, None), (SCARF, band, band_detail)]


def p_hair():
    # scarf tails trailing back (left) from the knot at the back of the head
    def tails(p, cv):
        p.ellipse(cv, 0, 0, 2.2, 2.2, SCARF[2])
        p.poly(cv, [(0, -1.6), (-6, -2.6), (-11, -1.2), (-15, -3.2), (-13.5, 0.4), (-9, 1.0),
                    (-5, 1.2), (0, 1.6)], SCARF[2])
        p.poly(cv, [(-1, 0.8), (-5, 3.4), (-9, 4.6), (-12, 7), (-9.5, 7.4), (-6, 5.6), (-1, 2.6)],
               SCARF[2])

    def stripe(p, cv, r):
        for x in (-4, -8, -12):
            p.px(cv, x, -1, r[0] if x != -12 else r[1])
        p.px(cv, -7, 4, r[1])

    return [(SCARF, tails, stripe)]


def p_torso():
    def body(p, cv):
        p.poly(cv, [(-4.5, 0.5), (4.5, 0.5), (5.5, -6), (5.8, -11), (4.5, -13.4), (-4.5, -13.4),
                    (-5.8, -11), (-5.5, -6)], VEST[2])

    def shirt(p, cv):
        # the shirt shows down the chest, toward the facing side
        p.poly(cv, [(1.5, 0.5), (4.4, 0.5), (5.3, -6), (5.4, -11), (3.6, -13), (1.2, -12.5),
                    (2.2, -6)], SHIRT[2])

    def shirt_detail(p, cv, r):
        for y in (-9, -6, -3):
            p.px(cv, 3, y, r[1])

    def collar(p, cv):
        p.poly(cv, [(-4.2, -14.4), (4.6, -14.8), (5.2, -12.4), (-4.6, -11.8)], SCARF[2])

    def vest_detail(p, cv, r):
        p.line(cv, -3, -10, -3, -2, r[1])
        p.px(cv, -1, -5, r[3])

    return [(VEST, body, vest_detail), (SHIRT, shirt, shirt_detail), (SCARF, collar, None)]


def p_pelvis():
    def hips(p, cv):
        p.poly(cv, [(-5.5, -2), (5.5, -2), (5.5, 2.5), (3, 4.5), (-3, 4.5), (-5.5, 2.5)],
               TROUSER[2])

    def belt(p, cv):
        p.poly(cv, [(-5.8, -3.6), (5.8, -3.6), (5.8, -1.0), (-5.8, -1.0)], LEATHER[2])

    def buckle(p, cv, r):
        p.px(cv, 3, -3, GOLD[3])
        p.px(cv, 4, -3, GOLD[2])
        p.px(cv, 3, -2, GOLD[2])
        p.px(cv, 4, -2, GOLD[1])

    return [(TROUSER, hips, None), (LEATHER, belt, buckle)]


def p_upper_arm():
    def arm(p, cv):
        p.capsule(cv, 0, 0, 0, 8.5, 2.6, VEST[2])

    def sleeve(p, cv, r):
        for x in range(-2, 3):
            p.px(cv, x, 6, r[1])

    def skin(p, cv):
        p.capsule(cv, 0, 7.5, 0, 9, 2.1, SKIN[2])

    return [(VEST, arm, sleeve), (SKIN, skin, None)]


def p_forearm():
    def arm(p, cv):
        p.capsule(cv, 0, 0, 0, 7.5, 2.2, SKIN[2])

    def wrap(p, cv):
        p.capsule(cv, 0, 5.2, 0, 7.0, 2.4, LEATHER[2])

    return [(SKIN, arm, None), (LEATHER, wrap, None)]


def p_hand():
    def fist(p, cv):
        p.ellipse(cv, 0.5, 2.2, 2.6, 2.8, SKIN[2])
        p.poly(cv, [(1.5, 0.5), (3.8, 1.2), (3.6, 3.4), (2, 3)], SKIN[2])  # thumb

    def knuckles(p, cv, r):
        p.px(cv, 2, 2, r[1])
        p.px(cv, 1, 4, r[1])

    return [(SKIN, fist, knuckles)]


def p_thigh():
    def leg(p, cv):
        p.capsule(cv, 0, 0, 0, 10.5, 3.4, TROUSER[2])

    def seam(p, cv, r):
        p.line(cv, -1, 3, -1, 9, r[1])

    return [(TROUSER, leg, seam)]


def p_shin():
    def leg(p, cv):
        p.capsule(cv, 0, 0, 0, 5, 3.0, TROUSER[2])

    def boot(p, cv):
        p.poly(cv, [(-3.2, 4.5), (3.2, 4.5), (3.0, 10.5), (-3.0, 10.5)], LEATHER[2])

    def cuff(p, cv, r):
        for x in range(-3, 3):
            p.px(cv, x, 5, r[3])

    return [(TROUSER, leg, None), (LEATHER, boot, cuff)]


def p_foot():
    def boot(p, cv):
        p.poly(cv, [(-3.2, -1.5), (2.5, -1.5), (4, 0.5), (7.4, 1.5), (7.8, 3.6), (-3.6, 3.6)],
               LEATHER[2])

    def sole(p, cv):
        p.poly(cv, [(-3.6, 3.0), (7.8, 3.0), (7.8, 4.6), (-3.6, 4.6)], SAND[1])

    def lace(p, cv, r):
        p.px(cv, 3, 0, r[3])
        p.px(cv, 5, 1, r[3])

    return [(LEATHER, boot, lace), (SAND, sole, None)]


# -- held weapons, pivot at the grip (where the hand closes)

def w_pistol(k=1.0):
    def body(p, cv):
        p.poly(cv, [(-2.5, -5.5), (9.5, -5.5), (9.5, -2.5), (2.5, -2.5), (2.2, -1.2), (-2.5, -1.2)],
               METAL[2])

    def grip(p, cv):
        p.poly(cv, [(-2.2, -2), (1.8, -2), (1.2, 3.5), (-2.4, 3.5)], LEATHER[2])

    def det(p, cv, r):
        p.line(cv, 0, -4, 8, -4, r[3])
        p.px(cv, 9, -5, GOLD[3])

    def guard(p, cv):
        p.poly(cv, [(1.5, -2), (4.2, -2), (3.6, 0.5), (1.8, 0.5)], METAL[1])

    return [(LEATHER, grip, None), (METAL, guard, None), (METAL, body, det)]


def w_rifle():
    def stock(p, cv):
        p.poly(cv, [(-10, -4.5), (-3, -4.5), (-2, -1.5), (-10, 0.5)], LEATHER[2])

    def body(p, cv):
        p.poly(cv, [(-3.5, -5.5), (10, -5.5), (10, -2), (-3.5, -1.2)], METAL[2])

    def barrel(p, cv):
        p.poly(cv, [(9, -5.0), (18.5, -5.0), (18.5, -3.2), (9, -3.2)], METAL[2])
        p.poly(cv, [(10, -3.4), (15, -3.4), (15, -2.0), (10, -2.0)], METAL[1])

    def mag(p, cv):
        p.poly(cv, [(4, -2.2), (7.5, -2.2), (8.2, 3.5), (5.2, 3.8)], METAL[1])

    def grip(p, cv):
        p.poly(cv, [(-1.8, -2.2), (1.5, -2.2), (1, 3), (-2.2, 3)], LEATHER[2])

    def det(p, cv, r):
        p.line(cv, -2, -4, 8, -4, r[3])
        p.px(cv, 1, -6, METAL[1])
        p.px(cv, 2, -6, METAL[1])
        p.px(cv, 3, -5, TURQ[3])

    return [(LEATHER, stock, None), (LEATHER, grip, None), (METAL, mag, None),
            (METAL, barrel, None), (METAL, body, det)]


def w_launcher():
    def tube(p, cv):
        p.poly(cv, [(-12, -8.5), (15, -8.5), (15, -2.5), (-12, -2.5)], OLIVE[2])

    def rims(p, cv):
        p.poly(cv, [(13, -9.5), (17, -9.5), (17, -1.5), (13, -1.5)], METAL[2])
        p.poly(cv, [(-13.5, -9.0), (-10.5, -9.0), (-10.5, -2.0), (-13.5, -2.0)], METAL[2])

    def bands(p, cv, r):
        for x in (-4, 6):
            p.line(cv, x, -8, x, -4, r[1])
        p.line(cv, -9, -7, 11, -7, r[3])
        p.px(cv, 1, -6, TERRA[2])
        p.px(cv, 2, -6, TERRA[2])

    def grip(p, cv):
        p.poly(cv, [(-2, -3), (1.8, -3), (1.2, 3.4), (-2.2, 3.4)], LEATHER[2])
        p.poly(cv, [(5, -3), (8, -3), (8, 1), (5.5, 1)], LEATHER[2])

    def sight(p, cv):
        p.poly(cv, [(2, -11.5), (5, -11.5), (5, -8.5), (2, -8.5)], METAL[1])

    return [(LEATHER, grip, None), (METAL, sight, None), (OLIVE, tube, bands), (METAL, rims, None)]


def w_rocket(k=1.0):
    """A rocket, pointing right, local (0, 0) at its tail."""
    def body(p, cv):
        p.poly(cv, [(0, -1.8), (8, -1.8), (11, -1.0), (12.5, 0), (11, 1.0), (8, 1.8), (0, 1.8)],
               OLIVE[2])

    def fins(p, cv):
        p.poly(cv, [(0, -1.5), (3, -1.5), (1, -3.8), (-1, -3.8)], TERRA[2])
        p.poly(cv, [(0, 1.5), (3, 1.5), (1, 3.8), (-1, 3.8)], TERRA[2])

    def tip(p, cv, r):
        p.px(cv, 10, -1, TERRA[3])
        p.px(cv, 11, 0, TERRA[2])
        p.px(cv, 10, 0, TERRA[2])
        p.px(cv, 10, 1 - 1, TERRA[2])
        p.px(cv, 9, 0, TERRA[1])
        p.px(cv, 5, -1, r[3])

    return [(TERRA, fins, None), (OLIVE, body, tip)]


HERO_PIECES = {
    # name: (parts, back side)
    "head": (p_head, False), "hair": (p_hair, False), "torso": (p_torso, False),
    "pelvis": (p_pelvis, False),
    "upper_arm_front": (p_upper_arm, False), "forearm_front": (p_forearm, False),
    "hand_front": (p_hand, False),
    "upper_arm_back": (p_upper_arm, True), "forearm_back": (p_forearm, True),
    "hand_back": (p_hand, True),
    "thigh_front": (p_thigh, False), "shin_front": (p_shin, False), "foot_front": (p_foot, False),
    "thigh_back": (p_thigh, True), "shin_back": (p_shin, True), "foot_back": (p_foot, True),
}

HERO_WEAPONS = {"gun_pistol": w_pistol, "gun_rifle": w_rifle, "launcher": w_launcher,
                "rocket_in_hand": w_rocket}

# Rest pose: parent, joint position in the parent's local pixels (x right, y down, from the
# parent's pivot), sorting order (higher draws in front). The pelvis sits at the hip, 28 px
# above the feet.
PELVIS_HEIGHT_PX = 27  # pelvis pivot row above the lowest row of the boots
HERO_RIG = [
    # name              parent             x   y   order
    ("pelvis",          None,              0, -PELVIS_HEIGHT_PX, 10),
    ("torso",           "pelvis",          0,  -3, 11),
    ("head",            "torso",           1, -14, 13),
    ("hair",            "head",           -4, -10, 9),
    ("upper_arm_back",  "torso",          -1, -11, 2),
    ("forearm_back",    "upper_arm_back",  0,   9, 1),
    ("hand_back",       "forearm_back",    0,   8, 0),
    ("thigh_back",      "pelvis",         -1,   2, 5),
    ("shin_back",       "thigh_back",      0,  10, 3),
    ("foot_back",       "shin_back",       0,  10, 4),
    ("thigh_front",     "pelvis",          1,   2, 8),
    ("shin_front",      "thigh_front",     0,  10, 6),
    ("foot_front",      "shin_front",      0,  10, 7),
    ("upper_arm_front", "torso",           1, -11, 14),
    ("forearm_front",   "upper_arm_front", 0,   9, 15),
    ("hand_front",      "forearm_front",   0,   8, 17),
]
# Weapons hang from the front hand at the grip, turned to point down along the resting
# arm (rotation, degrees counter-clockwise), so raising the arm forward aims them; the
# loaded rocket sits in the launcher's mouth, behind the launcher so only its head shows.
HERO_WEAPON_RIG = [
    ("gun_pistol",     "hand_front", 1, 2, 16, -90),
    ("gun_rifle",      "hand_front", 1, 2, 16, -90),
    ("launcher",       "hand_front", 1, 2, 16, -90),
    ("rocket_in_hand", "launcher",   7, -5, 15.5, 0),
]


def build_hero(out):
    pieces = {}
    for name, (fn, back) in HERO_PIECES.items():
        pieces[name] = draw_piece(fn(), back)
    for name, fn in HERO_WEAPONS.items():
        pieces[name] = draw_piece(fn())
    for name, (cv, (px, py)) in pieces.items():
        pivot = ((px + 0.5) / cv.w, 1.0 - (py + 0.5) / cv.h)
        out.sprite("hero/" + name, [cv], pivot=pivot)

    def entry(name, parent, x, y, order, rotation=0):
        if parent is None:
            y -= 0.5  # from the ground line to the centre of the pelvis's joint pixel
        d = {"name": name, "sprite": "hero/" + name, "parent": parent,
             "position": [x / PPU, -y / PPU], "rotation": rotation,
             "order": order}
        return d

    rig = {
        "pixelsPerUnit": PPU,
        "height": round(58 / PPU, 3),
        "note": "position: the piece's pivot, in world units (y up), from its parent's pivot; "
                "for the root, from the character's origin at its feet. rotation in degrees, "
                "counter-clockwise. Higher order draws in front. Unmirrored, the hero faces right.",
        "pieces": [entry(*r) for r in HERO_RIG],
        "weapons": [entry(*r) for r in HERO_WEAPON_RIG],
    }
    prev = hero_pose_canvas(pieces, {}, weapon=None, size=(40, 64), foot=(20, 63))
    x0, y0, x1, y1 = prev.bbox()
    assert y1 == 63, "the rest pose should stand on the preview's bottom row"
    rig["height"] = round((y1 - y0 + 1) / PPU, 3)
    out.json("hero/rig.json", rig)
    out.sprite("hero/preview", [prev], pivot=(20.5 / 40, 0.0))
    return pieces


def blit_rotated(cv, img, pivot, pos, ang):
    """Draw img so its pivot pixel lands on pos (a pixel), turned by ang radians
    (clockwise on screen), sampling nearest pixels. Used to assemble and check poses."""
    px, py = pivot
    if abs(ang) < 1e-6:
        cv.blit(img, int(round(pos[0] - px)), int(round(pos[1] - py)))
        return
    r = int(math.hypot(max(px, img.w - px), max(py, img.h - py))) + 2
    c, s = math.cos(ang), math.sin(ang)
    for Y in range(int(pos[1]) - r, int(pos[1]) + r + 1):
        for X in range(int(pos[0]) - r, int(pos[0]) + r + 1):
            dx = X - pos[0]
            dy = Y - pos[1]
            sx = dx * c + dy * s + px + 0.5
            sy = -dx * s + dy * c + py + 0.5
            col = img.get(int(math.floor(sx)), int(math.floor(sy)))
            if col[3]:
                cv.px(X, Y, col)


def hero_pose_canvas(pieces, angles, weapon=None, size=(48, 64), foot=(24, 63)):
    """Assemble the hero from its pieces, each joint turned by angles[name] (radians,
    clockwise on screen) from the rest pose; foot is the pixel under the pelvis at ground."""
    rows = {r[0]: r for r in HERO_RIG + HERO_WEAPON_RIG}
    use = [r[0] for r in HERO_RIG]
    if weapon:
        use.append(weapon)
        if weapon == "launcher":
            use.append("rocket_in_hand")
    world = {}

    def place(name):
        if name in world:
            return world[name]
        row = rows[name]
        _, parent, x, y = row[:4]
        rest = -math.radians(row[5]) if len(row) > 5 else 0.0
        if parent is None:
            pos, ang = (foot[0] + x, foot[1] + y), angles.get(name, 0.0)
        else:
            ppos, pang = place(parent)
            c, s = math.cos(pang), math.sin(pang)
            pos = (ppos[0] + x * c - y * s, ppos[1] + x * s + y * c)
            ang = pang + rest + angles.get(name, 0.0)
        world[name] = (pos, ang)
        return world[name]

    cv = Canvas(*size)
    for name in sorted(use, key=lambda n: rows[n][4]):
        pos, ang = place(name)
        img, pivot = pieces[name]
        blit_rotated(cv, img, pivot, pos, ang)
    return cv


# ================================================================ shots

def tracer(w, h, length, core, mid, tail):
    """A bright bolt: a 2-px hot core with a rounded head, a tail fading behind it, and a
    soft glow so it reads against both sky and sand."""
    cv = Canvas(w, h)
    glow(cv, w - 4.5, h / 2.0, h / 2.0 + 0.5, mid, 0.45)
    y0 = h // 2 - 1
    x1 = w - 2
    x0 = x1 - length
    for x in range(x0, x1 + 1):
        t = (x - x0) / max(1, length)
        col = mix(tail, mid, min(1.0, t * 1.5))
        a = int(255 * min(1.0, 0.2 + t * 1.2))
        cv.px(x, y0 + 1, col[:3] + (a,))
        if t > 0.3:
            cv.px(x, y0, mix(tail, mid, t)[:3] + (a,))
    cv.rect(x1 - 4, y0, 4, 2, mid)
    cv.rect(x1 - 3, y0, 3, 2, core)
    cv.px(x1 + 1, y0, mid[:3] + (200,))
    cv.px(x1 + 1, y0 + 1, mid[:3] + (200,))
    return cv


def flame(cv, x, cy, length, k, seed, cols=None):
    """A jet flame pointing left from (x, cy); k varies the flicker."""
    cols = cols or HOT
    rng = R.Rng(seed * 31 + k)
    ln = length * (0.8 + 0.25 * ((k * 7) % 3) / 2.0)
    for i in range(int(ln) + 1):
        t = i / max(1.0, ln)
        half = (1 - t) * 2.2 + 0.6 + 0.5 * math.sin(k * 2.1 + i * 0.9)
        for dy in range(-int(half + 0.5), int(half + 0.5) + 1):
            heat = (1 - t) * (1 - abs(dy) / (half + 1.0)) + 0.15 * rng.random()
            idx = min(len(cols) - 2, max(0, int((1 - heat) * (len(cols) - 1))))
            if heat > 0.08:
                cv.px(int(x - i), int(cy + dy), cols[idx])


def rocket_sprite(kind, k):
    w, h = 28, 12
    cv = Canvas(w, h)
    flame(cv, 10, 5.5, 8 + (k % 2) * 2, k, 1 if kind == "player" else 2)
    sp = Sprite(w, h)
    pen = Pen(10.5, 5.5)
    if kind == "player":
        parts = w_rocket()
    else:
        def body(p, c):
            p.poly(c, [(0, -2.4), (10, -2.4), (13, -1.4), (15, 0), (13, 1.4), (10, 2.4), (0, 2.4)],
                   IRON[2])

        def fins(p, c):
            p.poly(c, [(0, -2), (4, -2), (1.5, -4.8), (-1.5, -4.8)], RED[2])
            p.poly(c, [(0, 2), (4, 2), (1.5, 4.8), (-1.5, 4.8)], RED[2])

        def det(p, c, r):
            for yy in (-1, 0, 1):
                p.px(c, 12, yy, RED[2])
            p.px(c, 13, 0, RED[3])
            p.px(c, 6, -2, r[3])
            p.line(c, 3, 0, 8, 0, RED[1])

        parts = [(RED, fins, None), (IRON, body, det)]
    for ramp, draw, detail in parts:
        sp.part(ramp, lambda c, d=draw: d(pen, c), (lambda c, d=detail, r=ramp: d(pen, c, r)) if detail else None)
    body = sp.finish()
    cv.blit(body, 0, 0)
    return cv


def puff_canvas(r, seed, pal=None, alpha=255):
    """A small lumpy cloud, lit from the upper left, with a dark rim."""
    pal = pal or SMOKE
    size = int(r * 3 + 4)
    cv = Canvas(size, size)
    rng = R.Rng(seed)
    c = size / 2.0
    lumps = [(0, 0, r)] + [(rng.uniform(-r, r) * 0.7, rng.uniform(-r, r) * 0.5, r * rng.uniform(0.45, 0.7))
                           for _ in range(4)]
    for (dx, dy, rr) in lumps:
        cv.ellipse(c + dx, c + dy, rr, rr * 0.9, pal[1])
    for (dx, dy, rr) in lumps:
        cv.ellipse(c + dx - rr * 0.25, c + dy - rr * 0.3, rr * 0.62, rr * 0.55, pal[2])
    cv.ellipse(c - r * 0.35, c - r * 0.45, r * 0.35, r * 0.3, pal[3])
    cv.outline(pal[0])
    if alpha < 255:
        cv.recolor(lambda x, y, col: col[:3] + (alpha,))
    return cv


def smoke_frames(n=8, size=32):
    """The cursed cloud: a tight puff that billows out, rolls, and thins to nothing."""
    frames = []
    rng = R.Rng(77)
    lumps = [(0.0, 0.5, 4.5, 0.0)] + [
        (math.cos(a) * rng.uniform(5.0, 6.5), math.sin(a) * rng.uniform(3.5, 5.0), rng.uniform(2.8, 3.8), a)
        for a in [i * 2 * math.pi / 7 + rng.uniform(-0.25, 0.25) for i in range(7)]]
    c = size / 2.0
    for f in range(n):
        t = f / (n - 1)
        grow = 0.6 + 0.62 * math.sqrt(t)
        roll = t * 1.4
        placed = []
        for (dx, dy, r, a) in lumps:
            cr, sr = math.cos(roll), math.sin(roll)
            x = (dx * cr - dy * sr * 0.6) * grow * 1.15
            y = (dx * sr * 0.4 + dy * cr) * grow - t * 2.5
            placed.append((c + x, c + y, r * grow * (1.0 - 0.15 * t)))
        cv = Canvas(size, size)
        for (x, y, r) in placed:
            cv.ellipse(x, y, r, r * 0.92, CURSE[1])
        for (x, y, r) in placed:
            cv.ellipse(x - r * 0.22, y - r * 0.28, r * 0.68, r * 0.6, CURSE[2])
        for (x, y, r) in placed:
            if y < c + 1 or x < c - 2:
                cv.ellipse(x - r * 0.35, y - r * 0.45, r * 0.32, r * 0.26, CURSE[3])
        if t > 0.45:
            # it thins from the rim inward, in an ordered dither
            k = (t - 0.45) / 0.55
            for i, col in enumerate(cv.p):
                if col[3]:
                    x, y = i % size, i // size
                    inner = min(math.hypot(x + 0.5 - px, y + 0.5 - py) / r for (px, py, r) in placed)
                    if R.bayer(x, y) < k * 1.15 - (1 - inner) * 0.35:
                        cv.p[i] = (0, 0, 0, 0)
        if f < n - 2:
            cv.outline(CURSE[0])
        srng = R.Rng(300 + f)
        for _ in range(4 if f < n - 2 else 1):
            sx = int(c + srng.uniform(-7, 7) * grow)
            sy = int(c + srng.uniform(-5, 5) * grow)
            if cv.get(sx, sy)[3] and cv.get(sx, sy) != CURSE[0]:
                cv.px(sx, sy, CURSE[4])
        frames.append(cv)
    return frames


def missile_sprite():
    w, h = 52, 18
    sp = Sprite(w, h)
    pen = Pen(4.5, 8.5)

    def body(p, c):
        p.poly(c, [(0, -4.2), (34, -4.2), (40, -3.2), (45, -1.2), (46.5, 0), (45, 1.2), (40, 3.2),
                   (34, 4.2), (0, 4.2)], METAL[2])

    def fins(p, c):
        p.poly(c, [(-1, -3.5), (9, -3.5), (4, -8), (-2, -8)], TERRA[2])
        p.poly(c, [(-1, 3.5), (9, 3.5), (4, 8), (-2, 8)], TERRA[2])
        p.poly(c, [(22, -3.5), (28, -3.5), (25, -6), (21, -6)], TERRA[2])
        p.poly(c, [(22, 3.5), (28, 3.5), (25, 6), (21, 6)], TERRA[2])

    def nozzle(p, c):
        p.poly(c, [(-3, -3), (1, -3.8), (1, 3.8), (-3, 3)], IRON[2])

    def det(p, c, r):
        for yy in range(-3, 4):
            p.px(c, 38, yy, TERRA[1] if yy else TERRA[2])
            p.px(c, 39, yy, TERRA[2])
        p.line(c, 40, -2, 44, -1, TERRA[3])
        p.line(c, 12, -2, 32, -2, r[3])
        for x in (14, 15, 16):
            p.px(c, x, 0, GOLD[2])
        p.px(c, 17, 1, GOLD[1])
        p.line(c, 11, -3, 11, 3, r[1])
        p.line(c, 33, -3, 33, 3, r[1])

    sp.part(TERRA, lambda c: fins(pen, c))
    sp.part(IRON, lambda c: nozzle(pen, c))
    sp.part(METAL, lambda c: body(pen, c), lambda c: det(pen, c, METAL), shadow=2)
    return sp.finish()


def missile_flame_frames():
    frames = []
    for k in range(4):
        cv = Canvas(28, 16)
        flame(cv, 25, 7.5, 18 + (k % 2) * 3, k + 3, 9)
        glow(cv, 22, 7.5, 7, HOT[2], 0.35)
        frames.append(cv)
    return frames


def build_shots(out):
    out.sprite("shots/bullet", [tracer(12, 6, 8, WHITE, HOT[1], HOT[3])])
    out.sprite("shots/bullet2", [tracer(20, 6, 16, WHITE, rgb("#b8fff0"), TURQ[2])])
    out.sprite("shots/rocket", [rocket_sprite("player", k) for k in range(3)], fps=16)
    eb = Canvas(12, 12)
    glow(eb, 6, 6, 6, HOT[4], 0.75)
    core = Canvas(12, 12)
    core.ellipse(6, 6, 2.8, 2.8, HOT[4])
    core.ellipse(5.6, 5.6, 1.8, 1.8, HOT[3])
    core.px(5, 5, HOT[1])
    core.outline(RED[0])
    eb.blit(core, 0, 0)
    out.sprite("shots/enemy_bullet", [eb])
    out.sprite("shots/enemy_rocket", [rocket_sprite("enemy", k) for k in range(3)], fps=16)
    out.sprite("shots/smoke", smoke_frames(), fps=10)
    out.sprite("shots/missile", [missile_sprite()])
    out.sprite("shots/missile_flame", missile_flame_frames(), fps=16)


# ================================================================ effects

def fire_frames(n, size, seed, blobs, smoke_at):
    """An explosion from lumps: a white flash, a fireball that swells and cools from
    white through orange to red, then breaks into dark smoke that rises and thins."""
    rng = R.Rng(seed)
    R0 = size * 0.5 - 2
    lumps = [(0.0, 0.0, 0.42)]
    for i in range(blobs - 1):
        a = i * 2 * math.pi / (blobs - 1) + rng.uniform(-0.3, 0.3)
        d = rng.uniform(0.32, 0.5)
        lumps.append((math.cos(a) * d, math.sin(a) * d * 0.85, rng.uniform(0.22, 0.32)))
    frames = []
    c = size / 2.0
    for f in range(n):
        t = f / (n - 1)
        cv = Canvas(size, size)
        if f == 0:
            # the flash: a hot star
            r = R0 * 0.45
            cv.ellipse(c, c, r, r, HOT[2])
            cv.ellipse(c - 0.5, c - 0.5, r * 0.7, r * 0.7, HOT[1])
            cv.ellipse(c - 0.5, c - 0.5, r * 0.4, r * 0.4, HOT[0])
            for a in range(8):
                ang = a * math.pi / 4 + 0.2
                ln = r * (1.9 if a % 2 == 0 else 1.4)
                cv.line(c + math.cos(ang) * r * 0.8, c + math.sin(ang) * r * 0.8,
                        c + math.cos(ang) * ln, c + math.sin(ang) * ln, HOT[1])
            cv.outline(HOT[3])
            frames.append(cv)
            continue
        grow = min(1.0, 0.62 + t * 1.3) * (1.0 + max(0.0, t - smoke_at) * 0.35)
        heat = max(0.0, 1.0 - t / (smoke_at + 0.12))  # the core still burns as smoke forms
        rise = max(0.0, t - smoke_at) * size * 0.25
        fire_l = Canvas(size, size)
        smoke_l = Canvas(size, size)
        for i, (dx, dy, rr) in enumerate(lumps):
            x = c + dx * R0 * grow
            y = c + dy * R0 * grow - rise * (1.0 + 0.3 * (i % 3))
            r = rr * R0 * grow * (1.0 - 0.25 * max(0.0, t - smoke_at))
            # each lump cools at its own pace; the outer ones first
            h = heat - (0.25 * math.hypot(dx, dy)) + 0.08 * (i % 2)
            if h > 0.05:
                # outer to inner HOT indices: fewer bright layers as it cools
                layers = ([5, 4], [5, 4, 3], [4, 3, 2], [4, 3, 2, 1], [3, 2, 1, 0])[min(4, int(h * 5.5))]
                for j, idx in enumerate(layers):
                    k = 1.0 - j * 0.22
                    off = (1 - k) * r * 0.6
                    fire_l.ellipse(x - off, y - off, r * k, r * k * 0.95, HOT[idx])
            else:
                smoke_l.ellipse(x, y, r, r * 0.92, SMOKE[1])
                smoke_l.ellipse(x - r * 0.25, y - r * 0.3, r * 0.62, r * 0.55, SMOKE[2])
                if i % 2 == 0:
                    smoke_l.ellipse(x - r * 0.42, y - r * 0.5, r * 0.28, r * 0.24, SMOKE[3])
        # embers glowing through the smoke as it forms
        if smoke_at <= t < smoke_at + 0.3:
            er = R.Rng(seed + f)
            for _ in range(5):
                ex = int(c + er.uniform(-0.5, 0.5) * R0 * grow)
                ey = int(c + er.uniform(-0.5, 0.4) * R0 * grow - rise)
                if smoke_l.get(ex, ey)[3]:
                    smoke_l.px(ex, ey, HOT[3])
                    smoke_l.px(ex + 1, ey, HOT[4])
        smoke_l.blit(fire_l, 0, 0)
        cv = smoke_l
        fade = max(0.0, (t - (smoke_at + 0.2)) / (1.0 - smoke_at - 0.2 + 1e-6))
        if fade > 0:
            for i, col in enumerate(cv.p):
                if col[3] and R.bayer(i % size, i // size) < fade * 0.85:
                    cv.p[i] = (0, 0, 0, 0)
        if fade < 0.5:
            cv.outline(HOT[5] if heat > 0.2 else SMOKE[0])
        frames.append(cv)
    return frames


def muzzle_frames():
    """Flash at a gun's mouth (left edge): a white-hot core, a long forward tongue and
    two swept spikes; then it shrinks away."""
    frames = []
    for k, (ln, sp) in enumerate([(14, 5.5), (11, 4), (6, 2.2)]):
        cv = Canvas(16, 12)
        cy = 6.0
        outer = [(0.5, cy - 1.8), (ln * 0.35, cy - sp), (ln * 0.5, cy - 1.4), (ln + 1, cy),
                 (ln * 0.5, cy + 1.4), (ln * 0.35, cy + sp), (0.5, cy + 1.8)]
        cv.poly(outer, HOT[3])
        inner = [(0.5, cy - 1.2), (ln * 0.3, cy - sp * 0.55), (ln * 0.45, cy - 0.8), (ln * 0.8, cy),
                 (ln * 0.45, cy + 0.8), (ln * 0.3, cy + sp * 0.55), (0.5, cy + 1.2)]
        cv.poly(inner, HOT[1])
        cv.ellipse(2.5, cy, 2.2 if k < 2 else 1.4, 1.8 if k < 2 else 1.1, HOT[0])
        if k == 0:
            for dx, dy in ((7, -5), (9, 4), (12, -3)):
                cv.px(dx, int(cy + dy), HOT[2])
        frames.append(cv)
    return frames


def dust_frames():
    """A landing puff: two clouds of sand rolling outward along the ground, thinning."""
    frames = []
    for k in range(5):
        t = k / 4.0
        cv = Canvas(32, 16)
        spread = 3 + t * 9
        puffs = []
        for side in (-1, 1):
            for j, (off, r) in enumerate(((0.0, 3.4), (0.55, 2.8), (1.0, 2.2))):
                cx = 16 + side * (spread * (0.3 + off * 0.7) + 1.5)
                cy = 12.5 - t * 2.5 - (1 - off) * 1.5
                puffs.append((cx, cy, r * (1.15 - t * 0.45)))
        for (cx, cy, rr) in puffs:
            cv.ellipse(cx, cy, rr, rr * 0.9, SAND[1])
        for (cx, cy, rr) in puffs:
            cv.ellipse(cx - rr * 0.25, cy - rr * 0.3, rr * 0.62, rr * 0.55, SAND[2])
        for (cx, cy, rr) in puffs[::3]:
            cv.ellipse(cx - rr * 0.4, cy - rr * 0.45, rr * 0.3, rr * 0.25, SAND[3])
        if k >= 3:
            # the last frames break up
            for i, col in enumerate(cv.p):
                if col[3] and R.bayer(i % 32, i // 32) < (t - 0.5) * 1.4:
                    cv.p[i] = (0, 0, 0, 0)
        if k < 4:
            cv.outline(SAND[0][:3] + (255,))
        frames.append(cv)
    return frames


def sparkle_frames():
    frames = []
    for k, s in enumerate((2, 5, 7, 3)):
        cv = Canvas(16, 16)
        glow(cv, 8, 8, s + 2, GOLD[3], 0.45)
        for i in range(-s, s + 1):
            a = abs(i)
            col = WHITE if a < 2 else GOLD[3] if a < s - 1 else GOLD[2]
            cv.px(8 + i, 8, col)
            cv.px(8, 8 + i, col)
        if s >= 5:
            for d in (1, 2):
                for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
                    if d < s // 2:
                        cv.px(8 + sx * d, 8 + sy * d, GOLD[3] if d == 1 else GOLD[2])
        frames.append(cv)
    return frames


def build_effects(out):
    out.sprite("effects/explosion", fire_frames(8, 64, 11, 9, 0.55), fps=14)
    out.sprite("effects/small_explosion", fire_frames(6, 32, 23, 6, 0.55), fps=16)
    out.sprite("effects/muzzle_flash", muzzle_frames(), fps=24)
    out.sprite("effects/dust", dust_frames(), fps=14)
    out.sprite("effects/sparkle", sparkle_frames(), fps=12)


# ================================================================ pickups

def coin_frames():
    frames = []
    for k in range(8):
        cv = Canvas(20, 20)
        th = k * math.pi / 4
        wf = abs(math.cos(th))
        front = math.cos(th) >= 0
        rx = max(1.2, 8.0 * wf)
        cx, cy = 10, 10
        sp = Sprite(20, 20)
        # the rim (coin edge) shows as the coin turns
        edge = 1.8 * (1 - wf) + (0.6 if wf < 0.99 else 0)
        if edge > 0.3:
            sp.part(GOLD, lambda c: c.ellipse(cx + edge * 0.5, cy, rx + edge * 0.5, 8, GOLD[1]),
                    lambda c: None, crease=False)
            sp.cv.recolor(lambda x, y, col: GOLD[1] if col[3] else col)

        def face(c):
            c.ellipse(cx - edge * 0.3, cy, rx, 8, GOLD[2])

        def emblem(c):
            # a little sun: ring and rays, narrowing with the turn
            rr = rx - 2.5
            if rr < 1.2:
                c.line(cx - int(edge * 0.3), 5, cx - int(edge * 0.3), 14, GOLD[1])
                return
            for y in range(20):
                for x in range(20):
                    dx = (x + 0.5 - (cx - edge * 0.3)) / rr
                    dy = (y + 0.5 - cy) / 5.5
                    d = dx * dx + dy * dy
                    if 0.55 < d <= 1.0:
                        c.px(x, y, GOLD[1] if (x + y) % 2 or not front else GOLD[1])
            c.ellipse(cx - edge * 0.3, cy, max(0.8, rr * 0.35), 1.8, GOLD[3] if front else GOLD[1])

        sp.part(GOLD, face, emblem, crease=False)
        coin = sp.finish()
        if k in (0, 1):
            coin.px(6 if k == 0 else 7, 5, WHITE)
            coin.px(5 if k == 0 else 7, 6, WHITE)
        frames.append(coin)
    return frames


def diamond_frames():
    frames = []
    for k in range(4):
        sp = Sprite(20, 20)
        top = [(3.5, 7.5), (6.5, 3.5), (13.5, 3.5), (16.5, 7.5)]
        sp.part(None, lambda c: c.poly([(3, 7.5), (6.5, 3), (13.5, 3), (17, 7.5), (10, 17.5)], TURQ[2]),
                crease=False)
        cv = sp.cv
        # facets: a lit crown, a darker pavilion, light from the upper left
        def facet(pts, col):
            layer = Canvas(20, 20)
            layer.poly(pts, col)
            for i, c in enumerate(layer.p):
                if c[3] and cv.p[i][3]:
                    cv.p[i] = c
        facet([(3, 7.5), (6.5, 3), (8.5, 3), (7, 7.5)], TURQ[3])
        facet([(7, 7.5), (8.5, 3), (11.5, 3), (13, 7.5)], TURQ[2])
        facet([(13, 7.5), (11.5, 3), (13.5, 3), (17, 7.5)], TURQ[1])
        facet([(3, 7.5), (7, 7.5), (10, 17.5)], TURQ[2])
        facet([(7, 7.5), (13, 7.5), (10, 17.5)], TURQ[1])
        facet([(13, 7.5), (17, 7.5), (10, 17.5)], TURQ[0])
        cv.px(5, 6, WHITE)
        cv.px(6, 5, TURQ[3])
        # the glint travels across the stone
        gx, gy = [(6, 6), (9, 5), (12, 8), (9, 11)][k]
        for dx, dy, col in ((0, 0, WHITE), (1, 0, TURQ[3]), (-1, 0, TURQ[3]), (0, 1, TURQ[3]),
                            (0, -1, TURQ[3])):
            if cv.get(gx + dx, gy + dy)[3]:
                cv.px(gx + dx, gy + dy, col)
        out = sp.finish()
        if k == 2:
            for d, col in ((1, WHITE), (2, TURQ[3])):
                for sx, sy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
                    if not out.get(16 + sx * d, 3 + sy * d)[3]:
                        out.px(16 + sx * d, 3 + sy * d, col)
            out.px(16, 3, WHITE)
        frames.append(out)
    return frames


def heart_frames():
    frames = []
    for k, s in enumerate((1.0, 1.14)):
        sp = Sprite(20, 20)

        def body(c, s=s):
            c.ellipse(10 - 3.6 * s, 8 - 0.5 * s, 4.2 * s, 4.0 * s, RED[2])
            c.ellipse(10 + 3.6 * s, 8 - 0.5 * s, 4.2 * s, 4.0 * s, RED[2])
            c.poly([(10 - 7.7 * s, 8.5), (10 + 7.7 * s, 8.5), (10, 8 + 8.5 * s)], RED[2])

        def det(c, s=s):
            c.px(int(10 - 4.5 * s), int(6 - 0.5 * s), WHITE)
            c.px(int(10 - 5.5 * s), int(7 - 0.5 * s), RED[3])
            c.px(int(10 - 3.5 * s), int(5 - 0.5 * s), RED[3])

        sp.part(RED, body, det, shadow=2)
        frames.append(sp.finish())
    return frames


def weapon_icon(name):
    """Pickup: the weapon over a sandstone disc with a turquoise rim and glow; long guns
    tilt up across the disc and are drawn a little smaller so they fit one unit."""
    parts = {"pistol": w_pistol(), "rifle": w_rifle(), "launcher": w_launcher()}[name]
    ang, k = {"pistol": (0.0, 1.0), "rifle": (-0.7, 0.9), "launcher": (-0.7, 0.78)}[name]
    sp = Sprite(64, 64)
    pen = Pen(32.5, 32.5, ang, 1.0, k)
    for ramp, draw, detail in parts:
        sp.part(ramp, lambda c, d=draw: d(pen, c), (lambda c, d=detail, r=ramp: d(pen, c, r)) if detail else None)
    icon = sp.finish()
    x0, y0, x1, y1 = icon.bbox()
    icon = icon.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
    cv = Canvas(32, 32)
    glow(cv, 16, 16, 15.5, TURQ[3], 0.55)
    disc = Sprite(32, 32)
    disc.part(SAND, lambda c: c.ellipse(16, 16, 11, 11, SAND[2]), shadow=2)
    d = disc.finish()
    for i, c in enumerate(d.p):
        if c[3] and c != OUTLINE:
            x, y = i % 32, i // 32
            if math.hypot(x + 0.5 - 16, y + 0.5 - 16) > 9.6:
                d.p[i] = TURQ[3] if (x + y) < 30 else TURQ[1]
    cv.blit(d, 0, 0)
    cv.blit(icon, (32 - icon.w) // 2, (32 - icon.h) // 2)
    return cv


def flag_frames():
    frames = []
    W, H = 40, 96
    pole_x = 6
    for k in range(8):
        t = k / 7.0
        sp = Sprite(W, H)
        sp.part(SAND, lambda c: (c.rect(pole_x - 4, H - 6, 9, 5, SAND[2]),
                                 c.rect(pole_x - 3, H - 8, 7, 2, SAND[2])), shadow=1)
        sp.part(METAL, lambda c: c.rect(pole_x - 1, 5, 3, H - 12, METAL[2]), crease=False)
        sp.part(GOLD, lambda c: c.ellipse(pole_x + 0.5, 4.5, 2.6, 2.6, GOLD[2]))
        # the banner climbs from the foot of the pole to the top, waving as it goes
        fy = (H - 30) + (10 - (H - 30)) * t
        wave = k * 0.9

        def banner(c, fy=fy, wave=wave):
            pts_top = []
            pts_bot = []
            for i in range(0, 27):
                xx = pole_x + 2 + i
                off = math.sin(wave + i * 0.28) * (0.8 + i * 0.06)
                pts_top.append((xx, fy + off + i * 0.05))
                pts_bot.append((xx, fy + 15 - i * 0.12 + off))
            # swallowtail end
            tip = [(pole_x + 29, fy + 1 + math.sin(wave + 7.6) * 2.3),
                   (pole_x + 24, fy + 7.5 + math.sin(wave + 7) * 2),
                   (pole_x + 29, fy + 13 + math.sin(wave + 7.6) * 2.3)]
            c.poly(pts_top + tip + pts_bot[::-1], TURQ[2])

        def emblem(c, fy=fy, wave=wave):
            ex = pole_x + 12
            ey = fy + 7.5 + math.sin(wave + 10 * 0.28) * 1.4
            c.ellipse(ex + 0.5, ey, 3.2, 3.2, GOLD[2])
            c.ellipse(ex, ey - 0.5, 1.6, 1.6, GOLD[3])
            for a in range(8):
                ang = a * math.pi / 4
                c.px(int(ex + 0.5 + math.cos(ang) * 5), int(ey + math.sin(ang) * 5), GOLD[2])
            for i in range(0, 26, 2):
                off = math.sin(wave + i * 0.28) * (0.8 + i * 0.06)
                c.px(pole_x + 2 + i, int(fy + 13.5 - i * 0.12 + off), TURQ[0])

        sp.part(TURQ, banner, emblem, shadow=2)
        frames.append(sp.finish())
    return frames, (pole_x + 0.5) / W


def build_pickups(out):
    out.sprite("pickups/coin", coin_frames(), fps=12)
    out.sprite("pickups/diamond", diamond_frames(), fps=8)
    out.sprite("pickups/heart", heart_frames(), fps=4)
    for name in ("pistol", "rifle", "launcher"):
        out.sprite("pickups/pickup_" + name, [weapon_icon(name)])
    frames, px = flag_frames()
    out.sprite("pickups/goal_flag", frames, pivot=(px, 0.0), fps=10)


# ================================================================ enemies
#
# Figures are posed skeletons: each limb is a Pen turned at its joint, drawn as shaded
# parts, so a walk cycle is a table of joint angles. Angles are radians, clockwise on
# screen; for a limb hanging down, a negative angle swings it forward (right).

def ik2(sx, sy, tx, ty, l1, l2, bend=1):
    """Elbow/knee for a two-bone limb from (sx, sy) reaching (tx, ty)."""
    dx, dy = tx - sx, ty - sy
    d = max(1e-6, min(l1 + l2 - 0.01, math.hypot(dx, dy)))
    a = math.atan2(dy, dx)
    cos_b = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    b = math.acos(max(-1.0, min(1.0, cos_b)))
    ang = a + b * bend
    return sx + math.cos(ang) * l1, sy + math.sin(ang) * l1


def foot_points(hip, tilt, thigh, shin, lt, ls):
    """Sole points of one leg, for putting the lowest foot on the ground."""
    root = Pen(hip[0], hip[1], tilt)
    k = root.child(0, 0, thigh).child(0, lt, shin)
    return [k.T(0, ls + 2), k.T(5, ls + 2), k.T(-2, ls + 2)]


class Figure:
    """A humanoid enemy drawn from a pose. Subclasses supply the look."""
    W, H = 56, 58
    HIP_X = 22
    LT, LS = 11, 10   # thigh and shin lengths
    TORSO = 14

    def ground(self, pose, ground_y):
        """Move the pose so its lowest sole pixel sits on ground_y."""
        hip = (self.HIP_X + pose.get("dx", 0), 0.0)
        tilt = pose.get("tilt", 0.0)
        pts = []
        for side in ("f", "b"):
            pts += foot_points(hip, tilt, pose["thigh_" + side], pose["shin_" + side], self.LT, self.LS)
        pts += pose.get("extra_low", lambda h: [])(hip)
        low = max(p[1] for p in pts)
        return (hip[0], ground_y - low + 0.5 - pose.get("lift", 0))

    def frame(self, pose):
        sp = Sprite(self.W, self.H)
        hip = self.ground(pose, self.H - 2)
        root = Pen(hip[0], hip[1], pose.get("tilt", 0.0))
        self.draw(sp, root, pose)
        cv = sp.finish()
        self.after(cv, pose)
        post = pose.get("post")
        if post:
            post(cv, root)
        return cv

    def after(self, cv, pose):
        pass


def leg_parts(sp, root, pose, side, thigh_ramp, boot_ramp, lt, ls, back, wrap=None):
    t = root.child(0, 0, pose["thigh_" + side])
    s = t.child(0, lt, pose["shin_" + side])
    f = s.child(0, ls, pose.get("foot_" + side, 0.0) - pose["thigh_" + side] * 0.3)
    tr = darker(thigh_ramp) if back else thigh_ramp
    br = darker(boot_ramp) if back else boot_ramp
    sp.part(tr, lambda c: t.capsule(c, 0, 0, 0, lt, 3.0, tr[2]), wrap and (lambda c: wrap(c, tr)))
    sp.part(tr, lambda c: s.capsule(c, 0, 0, 0, ls - 3, 2.6, tr[2]), wrap and (lambda c: wrap(c, tr)))
    sp.part(br, lambda c: (f.poly(c, [(-2.6, -4), (2.4, -4), (3, -1), (6, 0), (6.2, 2.5), (-2.8, 2.5)], br[2])))


class Soldier(Figure):
    W, H = 56, 58
    HIP_X = 22

    def draw(self, sp, root, pose):
        torso = root.child(0, -1, pose.get("lean", 0.0))
        head = torso.child(1, -self.TORSO - 2, pose.get("head", 0.0))
        shoulder_f = torso.T(1, -self.TORSO + 1)
        shoulder_b = torso.T(-1, -self.TORSO + 1)
        gun = torso.child(pose.get("gun_x", 4), pose.get("gun_y", -self.TORSO + 6), pose.get("gun_ang", 0.0))
        if "gun_abs" in pose:
            gun = Pen(*pose["gun_abs"])
        if "free_hands" in pose:
            hands = tuple(torso.T(*h) for h in pose["free_hands"])
        else:
            hands = (gun.T(9, -1), gun.T(0, 0))

        def arm(ramp, shoulder, hand, bend):
            el = ik2(shoulder[0], shoulder[1], hand[0], hand[1], 7.5, 7.5, bend)

            def d(c):
                c.capsule(shoulder[0], shoulder[1], el[0], el[1], 2.4, ramp[2])
                c.capsule(el[0], el[1], hand[0], hand[1], 2.1, ramp[2])
            sp.part(ramp, d)
            sp.part(darker(SKIN, 0.15) if ramp is not KHAKI else SKIN,
                    lambda c: c.ellipse(hand[0], hand[1], 2.0, 2.0, SKIN[2]))

        # far side first
        arm(darker(KHAKI), shoulder_b, hands[1], -1)
        leg_parts(sp, root, pose, "b", KHAKI, LEATHER, self.LT, self.LS, True)
        leg_parts(sp, root, pose, "f", KHAKI, LEATHER, self.LT, self.LS, False)

        def body(c):
            torso.poly(c, [(-4.5, 1.5), (4.5, 1.5), (5.5, -6), (5, -self.TORSO + 0.5), (-4.5, -self.TORSO + 0.5),
                           (-5.5, -6)], KHAKI[2])

        def belt(c, r):
            for x in range(-5, 6):
                torso.px(c, x, 0, LEATHER[1])
            torso.px(c, 3, 0, GOLD[2])

        sp.part(KHAKI, body, belt, shadow=2)

        def vest(c):
            torso.poly(c, [(-5, -1.5), (4.5, -1.5), (5.2, -10), (-5, -11)], OLIVE[2])

        def pouches(c, r):
            for x0 in (-3, 1):
                for yy in (-5, -4):
                    for xx in (x0, x0 + 1, x0 + 2):
                        torso.px(c, xx, yy, r[1])
                torso.px(c, x0 + 1, -6, r[3])
            torso.px(c, -4, -9, TERRA[2])
            torso.px(c, -4, -8, TERRA[2])

        sp.part(OLIVE, vest, pouches)

        def face(c):
            head.ellipse(c, 1.0, -4.5, 4.6, 5.0, SKIN[2])

        def face_det(c, r):
            head.px(c, 3, -5, OUTLINE)
            head.px(c, 3, -4, OUTLINE)
            # a scarf over the mouth against the sand
            for xx in range(-2, 6):
                for yy in (-2, -1, 0):
                    head.px(c, xx, yy, TERRA[2] if yy < 0 or xx < 3 else TERRA[1])
            head.px(c, 1, -2, TERRA[3])
            head.px(c, 2, -2, TERRA[3])

        sp.part(SKIN, face, face_det)

        def helmet(c):
            head.poly(c, [(-4.5, -4), (-4.6, -7.5), (-2.5, -10.5), (2.5, -10.8), (5.2, -8.5), (6.5, -6.2),
                          (6.5, -5.2), (-4.5, -4.5)], OLIVE[2])

        def goggles(c, r):
            head.px(c, 1, -8, TURQ[3])
            head.px(c, 2, -8, TURQ[2])
            head.px(c, 3, -8, TURQ[2])
            head.px(c, 4, -8, TURQ[1])
            head.px(c, 0, -8, LEATHER[1])
            head.px(c, -1, -8, LEATHER[1])

        sp.part(OLIVE, helmet, goggles)

        # the rifle, then the near arm over it
        if pose.get("gun", True):
            for ramp, draw, detail in w_rifle():
                sp.part(ramp, lambda c, d=draw: d(gun, c),
                        (lambda c, d=detail, r=ramp: d(gun, c, r)) if detail else None)
        arm(KHAKI, shoulder_f, hands[0], -1)
        self.gun = gun


def soldier_walk_pose(k, n=6):
    ph = 2 * math.pi * k / n
    sw = 0.48 * math.cos(ph)
    return {"thigh_f": -sw, "thigh_b": sw,
            "shin_f": 0.15 + 0.55 * max(0.0, math.sin(ph)),
            "shin_b": 0.15 + 0.55 * max(0.0, -math.sin(ph)),
            "lean": -0.04, "gun_ang": 0.02 * math.sin(ph * 2), "lift": 0}


def soldier_strips():
    s = Soldier()
    T = s.TORSO
    idle = []
    for k in range(2):
        idle.append(s.frame({"thigh_f": -0.12, "thigh_b": 0.12, "shin_f": 0.12, "shin_b": 0.12,
                             "lean": 0.035 * k, "gun_y": -T + 6 + k * 0.6}))
    walk = [s.frame(soldier_walk_pose(k)) for k in range(6)]
    fire = []
    for k in range(2):
        p = {"thigh_f": -0.28, "thigh_b": 0.3, "shin_f": 0.2, "shin_b": 0.1,
             "lean": 0.05 if k == 0 else 0.12, "gun_x": 5 - k * 1.5, "gun_y": -T + 5.5}
        if k == 0:
            def post(cv, root, s=s):
                mx, my = s.gun.T(19, -4.1)
                cv.blit(muzzle_frames()[0], int(mx) - 1, int(my) - 5)
            p["post"] = post
        fire.append(s.frame(p))
    # death: knocked back onto its back, the rifle flying off; the feet stay over the
    # origin, so the frame is wider behind them
    d = Soldier()
    d.W = 76
    d.HIP_X = 50
    G = d.H - 2
    poses = [
        {"tilt": -0.18, "lean": -0.35, "head": -0.3, "thigh_f": -0.3, "thigh_b": 0.2, "shin_f": 0.3,
         "shin_b": 0.2, "gun_ang": -0.3, "gun_x": 3, "gun_y": -8},
        {"tilt": -0.7, "lean": -0.25, "head": -0.3, "thigh_f": -0.5, "thigh_b": -0.1, "shin_f": 0.9,
         "shin_b": 0.6, "free_hands": ((8, -20), (2, -21)), "gun_abs": (60, 14, -2.2)},
        {"tilt": -1.2, "lean": -0.2, "head": 0.1, "thigh_f": -0.6, "thigh_b": -0.2, "shin_f": 0.9,
         "shin_b": 0.5, "free_hands": ((4, -24), (-1, -23)), "gun_abs": (62, G - 6, -3.0)},
        {"tilt": -1.55, "lean": -0.05, "head": 0.25, "thigh_f": -0.2, "thigh_b": -0.05, "shin_f": 0.35,
         "shin_b": 0.2, "free_hands": ((2, -25), (-2, -24)), "gun_abs": (61, G - 3, math.pi)},
    ]
    dead = []
    for p in poses:
        p["extra_low"] = lambda hip, p=p: body_low_points(d, hip, p)
        dead.append(d.frame(p))
    return idle, walk, fire, dead, (s.HIP_X + 0.5) / s.W, (d.HIP_X + 0.5) / d.W


def body_low_points(fig, hip, p):
    """Torso and head corners, so a falling body rests on the ground, not under it."""
    root = Pen(hip[0], hip[1], p.get("tilt", 0.0))
    torso = root.child(0, -1, p.get("lean", 0.0))
    head = torso.child(1, -fig.TORSO - 2, p.get("head", 0.0))
    return [torso.T(-5.5, -6), torso.T(5.5, -6), torso.T(-4.5, -fig.TORSO), torso.T(5, -fig.TORSO),
            head.T(-4.6, -7.5), head.T(1, -10.8), head.T(-2.5, -10.5), head.T(5.5, -4)]


def wraps(c, ramp, pen, step=3.0, slant=0.45, phase=0.0):
    """Bandage wraps: dark lines across a part, fixed to the part so they move with it."""
    for i, col in enumerate(c.p):
        if not col[3]:
            continue
        x, y = i % c.w, i // c.w
        lx, ly = pen.inv(x + 0.5, y + 0.5)
        v = (ly + lx * slant + phase) / step
        if v - math.floor(v) < 0.3 and col[:3] != ramp[-1][:3]:
            c.p[i] = ramp[1][:3] + (col[3],)


class Mummy(Figure):
    W, H = 56, 58
    HIP_X = 20
    LT, LS = 11, 10
    TORSO = 14

    def draw(self, sp, root, pose):
        B = BANDAGE
        torso = root.child(0, -1, pose.get("lean", 0.18))
        head = torso.child(2, -self.TORSO - 1.5, pose.get("head", 0.1))
        sh_f = torso.T(1, -self.TORSO + 2)
        sh_b = torso.T(-1, -self.TORSO + 2)

        def arm(ramp, shoulder, a_up, a_lo, back):
            up = Pen(shoulder[0], shoulder[1], torso.ang + a_up)
            lo = up.child(0, 7.5, a_lo)
            sp.part(ramp, lambda c: up.capsule(c, 0, 0, 0, 7.5, 2.5, ramp[2]),
                    lambda c: wraps(c, ramp, up, phase=0.5 if back else 0))
            sp.part(ramp, lambda c: (lo.capsule(c, 0, 0, 0, 6.5, 2.2, ramp[2]),
                                     lo.poly(c, [(-2, 6), (2.2, 6), (2.8, 9.5), (0.5, 10.5), (-1.8, 9)], ramp[2])),
                    lambda c: (wraps(c, ramp, lo), lo.px(c, 1, 10, ramp[0])))
            if not back and pose.get("strip", True):
                # a loose strip of bandage hanging from the forearm
                sw = pose.get("strip_sway", 0.0)
                sp.part(ramp, lambda c: lo.poly(c, [(2.0, 2), (3.4, 2.5), (5.5 + sw, 8), (4.2 + sw, 8.6)], ramp[2]),
                        crease=False)

        arm(darker(B), sh_b, pose.get("arm_b", -1.25), pose.get("elbow_b", -0.15), True)
        leg_parts(sp, root, pose, "b", B, darker(B, 0.2), self.LT, self.LS, True,
                  wrap=lambda c, r: wraps(c, r, root, phase=1.2))
        leg_parts(sp, root, pose, "f", B, darker(B, 0.15), self.LT, self.LS, False,
                  wrap=lambda c, r: wraps(c, r, root))

        def body(c):
            torso.poly(c, [(-4.5, 1.5), (4, 1.5), (5.2, -6), (4.6, -self.TORSO + 0.5), (-4.8, -self.TORSO + 0.5),
                           (-5.6, -6)], B[2])

        def body_det(c, r):
            wraps(c, r, torso, slant=-0.5)
            # a gold scarab amulet on the chest, the curse's heart
            torso.px(c, 2, -8, TURQ[3])
            torso.px(c, 3, -8, TURQ[2])
            torso.px(c, 2, -7, TURQ[2])
            torso.px(c, 3, -7, TURQ[1])
            torso.px(c, 1, -8, GOLD[2])
            torso.px(c, 4, -8, GOLD[2])
            torso.px(c, 2, -9, GOLD[3])

        sp.part(B, body, body_det, shadow=2)

        def skull(c):
            head.ellipse(c, 1, -4.5, 4.6, 5.0, B[2])
            head.poly(c, [(3, -4), (6.2, -3.2), (5.5, -0.8), (2, 0)], B[2])

        def skull_det(c, r):
            wraps(c, r, head, step=2.6, slant=0.2)
            mouth = pose.get("mouth", 0)
            # dark sockets with the cursed glow inside
            for xx in (2, 3, 4):
                head.px(c, xx, -6, OUTLINE)
                head.px(c, xx, -5, OUTLINE)
            head.px(c, 3, -6, EYE_GLOW)
            head.px(c, 4, -5, TURQ[2])
            if mouth:
                for yy in range(-2, -2 + mouth + 1):
                    head.px(c, 5, yy, OUTLINE)
                    head.px(c, 4, yy, OUTLINE)
            else:
                head.px(c, 4, -2, r[1])
                head.px(c, 5, -2, r[1])

        sp.part(B, skull, skull_det)
        arm(B, sh_f, pose.get("arm_f", -1.35), pose.get("elbow_f", -0.1), False)
        self.head = head

    def after(self, cv, pose):
        ex, ey = self.head.T(3.5, -5.5)
        glow(cv, ex, ey, 3.5, EYE_GLOW, 0.5)


def mummy_walk_pose(k, n=6):
    ph = 2 * math.pi * k / n
    sw = 0.34 * math.cos(ph)
    return {"thigh_f": -sw - 0.05, "thigh_b": sw + 0.05,
            "shin_f": 0.2 + 0.45 * max(0.0, math.sin(ph)),
            "shin_b": 0.25 + 0.2 * max(0.0, -math.sin(ph)),  # the back leg drags
            "lean": 0.2 + 0.04 * math.sin(ph * 2), "head": 0.1 + 0.08 * math.sin(ph),
            "arm_f": -1.35 + 0.12 * math.sin(ph), "arm_b": -1.2 - 0.12 * math.sin(ph),
            "strip_sway": 1.2 * math.sin(ph + 1)}


def crumble(img, steps, seed, ground):
    """Sand-fall of a figure: each pixel drops with its own delay and settles into a heap,
    turning to sand as it goes. Returns one frame per step (0..1)."""
    rng = R.Rng(seed)
    w, h = img.w, img.h
    grains = []
    for i, col in enumerate(img.p):
        if col[3] and col != OUTLINE:
            x, y = i % w, i // w
            grains.append((x, y, col, rng.random(), rng.uniform(-1.5, 1.5)))
    frames = []
    sand = SAND
    for t in steps:
        cv = Canvas(w, h)
        loose = Canvas(w, h)
        heap = [0] * w
        # the heap grows with what has fallen
        fallen = [g for g in grains if t > start_of(g, h)]
        cx = sum(g[0] for g in grains) / len(grains)
        spread = 9 + 5 * t
        amount = len(fallen) / len(grains)
        for x in range(w):
            d = (x + 0.5 - cx) / spread
            hh = max(0.0, (1 - d * d)) * 9 * amount
            heap[x] = int(hh)
            for yy in range(int(hh)):
                lv = 3 if (yy == int(hh) - 1 and x < cx) else 2 if yy > hh * 0.4 else 1
                cv.px(x, ground - yy, sand[lv])
        for (x, y, col, delay, drift) in grains:
            start = start_of((x, y, col, delay, drift), h)
            if t <= start:
                cv.px(x, y, col)
                continue
            u = (t - start) / 0.2
            if u >= 1:
                continue
            ny = int(y + u * u * (h - y))
            nx = int(x + drift * u * 3)
            if ny < ground - heap[max(0, min(w - 1, nx))] and R.bayer(nx, ny) > u * 0.7:
                loose.px(nx, ny, mix(col, sand[2], min(1, u * 1.5)))
        # what is left of the bandage on top of the heap
        if t >= 0.99:
            top = ground - heap[int(cx)]
            cv.line(int(cx) - 7, top + 1, int(cx) - 1, top - 1, BANDAGE[3])
            cv.line(int(cx) - 1, top - 1, int(cx) + 5, top + 1, BANDAGE[2])
            cv.px(int(cx) + 2, top + 1, TURQ[2])
            cv.px(int(cx) + 3, top + 1, GOLD[2])
        cv.outline(OUTLINE)
        cv.blit(loose, 0, 0)
        frames.append(cv)
    return frames


def start_of(grain, h):
    """When a grain lets go: the upper body first, then the rest, all down by the end."""
    x, y, col, delay, drift = grain
    return 0.25 + delay * 0.25 + y / h * 0.3


def mummy_strips():
    m = Mummy()
    base = {"thigh_f": -0.1, "thigh_b": 0.15, "shin_f": 0.15, "shin_b": 0.25}
    idle = [m.frame(dict(base, lean=0.18 + 0.03 * k, arm_f=-1.35 + 0.08 * k, arm_b=-1.2 + 0.08 * k,
                         strip_sway=k)) for k in range(2)]
    walk = [m.frame(mummy_walk_pose(k)) for k in range(6)]
    blow = []
    for k, (lean, head, mouth) in enumerate(((0.02, -0.25, 0), (0.3, 0.15, 1), (0.34, 0.22, 2))):
        p = dict(base, lean=lean, head=head, mouth=mouth, arm_f=-0.9 - lean, arm_b=-0.7 - lean,
                 elbow_f=-0.5, elbow_b=-0.5)
        if k == 2:
            def post(cv, root, m=m):
                mx, my = m.head.T(7, -2)
                puff = smoke_frames(8, 32)[0]
                cv.blit(puff.crop(8, 8, 16, 16), int(mx) - 3, int(my) - 8)
            p["post"] = post
        blow.append(m.frame(p))
    stand = m.frame(dict(base, strip=False))
    dead = crumble(stand, (0.0, 0.5, 0.72, 1.0), 5, m.H - 2)
    dead[0] = m.frame(dict(base, lean=0.05, head=-0.35, arm_f=-2.2, arm_b=-2.0, elbow_f=0.4,
                           thigh_f=-0.05, shin_f=0.3, shin_b=0.4))
    return idle, walk, blow, dead, (m.HIP_X + 0.5) / m.W


# -- vehicle

def vehicle_frame(k, mode="move"):
    W, H = 120, 72
    sp = Sprite(W, H)
    wreck = mode == "wreck"
    burn = (lambda r: [mix(c, rgb("#1e1620"), 0.55) for c in r]) if wreck else (lambda r: r)
    hull_r, camo_r, iron_r, metal_r = burn(SAND), burn(TERRA), burn(IRON), burn(METAL)
    gy = H - 2                        # ground row
    sink = 2 if wreck else 0
    tx0, tx1, ty0, ty1 = 10, 108, gy - 17 + sink, gy
    # treads: a loop of links around the road wheels
    def tread(c):
        c.ellipse(tx0 + 8.5, (ty0 + ty1) / 2 + 0.5, 8.5, (ty1 - ty0) / 2 + 0.5, iron_r[2])
        c.ellipse(tx1 - 8.5, (ty0 + ty1) / 2 + 0.5, 8.5, (ty1 - ty0) / 2 + 0.5, iron_r[2])
        c.rect(tx0 + 8, ty0, tx1 - tx0 - 16, ty1 - ty0 + 1, iron_r[2])

    def tread_det(c, r):
        phase = (k * 2) % 4
        for x in range(tx0 + 6, tx1 - 5):
            if (x + phase) % 4 == 0:
                c.px(x, ty0, r[1])
                c.px(x, ty1, r[0])
                c.px(x, ty1 - 1, r[1])
        wheels = [tx0 + 9, tx0 + 25, tx0 + 41, tx0 + 57, tx0 + 73, tx1 - 9]
        cy = (ty0 + ty1) / 2 + 1
        for i, wx in enumerate(wheels):
            rr = 6 if i in (0, len(wheels) - 1) else 5.5
            c.ellipse(wx + 0.5, cy, rr, rr, metal_r[1])
            c.ellipse(wx + 0.5, cy, rr - 1.2, rr - 1.2, metal_r[2])
            c.ellipse(wx, cy - 0.5, rr - 3, rr - 3, metal_r[3])
            # spokes turn with the frame
            for s in range(3):
                a = s * 2 * math.pi / 3 + k * math.pi / 6
                c.line(wx + 0.5 + math.cos(a) * 1.5, cy + math.sin(a) * 1.5,
                       wx + 0.5 + math.cos(a) * (rr - 1.5), cy + math.sin(a) * (rr - 1.5), metal_r[0])
            c.px(int(wx), int(cy), iron_r[0])

    sp.part(iron_r, tread, tread_det)
    top = ty0 - 20

    def hull(c):
        c.poly([(6, ty0 + 3), (16, ty0 - 4), (20, top + 6), (30, top), (80, top), (96, top + 4),
                (112, ty0 - 6), (114, ty0 + 3)], hull_r[2])

    def hull_det(c, r):
        # camouflage of terracotta bands and a sand-dark seam line
        for x in range(8, 114):
            for y in range(top, ty0 + 4):
                if c.get(x, y)[3] and c.get(x, y)[:3] != r[-1][:3]:
                    v = math.sin(x * 0.11 + y * 0.25) + math.sin(x * 0.05 - y * 0.3 + 1.7)
                    if v > 1.05:
                        c.px(x, y, camo_r[2] if c.get(x, y)[:3] != r[1][:3] else camo_r[1])
        c.line(12, ty0 - 1, 112, ty0 - 1, r[1])
        for x in range(20, 104, 8):
            c.px(x, ty0 - 3, r[0])
            c.px(x, ty0 - 4, r[3])
        # the driver's viewport, turquoise glass
        c.poly([(86, top + 5), (97, top + 7), (104, top + 13), (90, top + 12)], OUTLINE)
        c.poly([(87, top + 6), (96, top + 8), (101, top + 12), (91, top + 11)], TURQ[1] if not wreck else iron_r[0])
        if not wreck:
            c.line(89, top + 7, 94, top + 8, TURQ[3])
        # hatch and exhaust
        c.rect(34, top + 3, 14, 2, r[1])
        c.rect(35, top + 2, 12, 1, r[3])

    sp.part(hull_r, hull, hull_det, shadow=2)
    skirt_r = burn(KHAKI)

    def skirt(c):
        c.poly([(9, ty0 - 2), (111, ty0 - 2), (114, ty0 + 3), (112, ty0 + 5), (8, ty0 + 5), (6, ty0 + 3)], skirt_r[2])

    def skirt_det(c, r):
        for x in range(14, 108, 12):
            c.px(x, ty0 + 1, r[0])
            c.px(x, ty0, r[3])
            c.line(x + 6, ty0 - 1, x + 6, ty0 + 4, r[1])
        if not wreck:
            c.px(111, ty0 - 1, GOLD[3])
            c.px(112, ty0, GOLD[2])

    sp.part(skirt_r, skirt, skirt_det)

    def exhaust(c):
        c.rect(8, top + 8, 4, 10, metal_r[2])
        c.rect(7, top + 6, 6, 3, metal_r[2])

    sp.part(metal_r, exhaust)
    # rocket pod on a turret ring, pointing forward and a little up
    recoil = (-3, -1)[k] if mode == "fire" else 0
    pod = Pen(54 + recoil, top - 5, -0.12 if not wreck else 0.35)

    def ring(c):
        c.poly([(44, top + 1), (68, top + 1), (66, top - 5), (46, top - 5)], hull_r[2])

    sp.part(hull_r, ring)

    pod_r = burn(OLIVE)

    def pod_body(c):
        pod.poly(c, [(-14, -7), (15, -7), (17, -5.5), (17, 5), (-14, 5)], pod_r[2])

    def pod_det(c, r):
        # two tubes, a rocket's red head in each (spent ones are dark)
        for yy in (-4, 1):
            pod.poly(c, [(15, yy - 0.5), (17.5, yy - 0.5), (17.5, yy + 2.5), (15, yy + 2.5)], OUTLINE)
            if mode != "wreck" and not (mode == "fire" and yy == -4):
                pod.px(c, 16, yy, RED[3])
                pod.px(c, 16, yy + 1, RED[2])
                pod.px(c, 17, yy, RED[2])
                pod.px(c, 17, yy + 1, RED[1])
        pod.line(c, -12, -1, 13, -1, r[1])
        pod.line(c, -12, -5, 13, -5, r[3])
        for x in (-6, 5):
            pod.line(c, x, -6, x, 4, r[1])
        for x in (-10, -9, -8):
            pod.px(c, x, 2, camo_r[2])

    sp.part(pod_r, pod_body, pod_det, shadow=2)

    def antenna(c):
        c.line(22, top - 14, 22, top + 1, metal_r[1])

    sp.part(metal_r, antenna, crease=False)
    if not wreck:
        sp.cv.poly([(23, top - 14), (30, top - 12 + (k % 2)), (23, top - 10)], TERRA[3])
    cv = sp.finish()
    if mode == "fire" and k == 0:
        mx, my = pod.T(19, 0)
        mf = muzzle_frames()[0]
        cv.blit(mf, int(mx) - 1, int(my) - 8)
    if mode == "fire" and k == 1:
        mx, my = pod.T(19, -3)
        cv.blit(puff_canvas(5, 11, GUNSMOKE), int(mx) - 3, int(my) - 8)
    if wreck:
        # scorch holes with embers, flames licking from the hatch
        for hx, hy, hr in ((40, top + 12, 3.2), (70, top + 9, 2.6), (100, ty0 - 6, 2.0)):
            cv.ellipse(hx, hy, hr + 1, hr, rgb("#120c18"))
            cv.px(int(hx - hr + 1), int(hy), HOT[3])
            cv.px(int(hx), int(hy - hr + 0.5), HOT[4])
        f = Canvas(W, H)
        for i, fx in enumerate((38, 44, 66)):
            for j in range(9 - 3 * (i == 2)):
                half = (1 - j / 9.0) * 2.6
                for dx in range(-int(half), int(half) + 1):
                    heat = (1 - j / 9.0) * (1 - abs(dx) / (half + 1))
                    f.px(fx + dx + int(math.sin(j * 0.8 + i) * 1.2), top - j, HOT[min(5, int((1 - heat) * 5))])
        f.outline(rgb("#2a1420"))
        cv.blit(f, 0, 0)
    return cv


# -- small walkers

def scorpion_frame(k, dead=False):
    W, H = 40, 30
    sp = Sprite(W, H)
    gy = H - 2
    ph = k * math.pi / 2
    by = gy - (4 if dead else 7) - (0.5 if k % 2 else 0)
    ram = SCORP if not dead else [mix(c, rgb("#5a4a48"), 0.45) for c in SCORP]

    def legs(back):
        r = darker(ram) if back else ram
        def d(c):
            for i in range(4):
                # legs splay: the front pair reaches forward, the rest back
                lx = 15 + i * 3.6
                out = (-4.5, -2.5, 0.5, 3.5)[i] + (-1 if back else 0)
                swing = 0 if dead else math.sin(ph + i * math.pi / 2 + (math.pi if back else 0)) * 1.6
                kx, ky = lx + out * 0.6 + swing * 0.4, by + 1.5
                fx, fy = lx + out + swing, gy - 0.5
                if dead:
                    # on its back, legs folded up in the air
                    kx, ky, fx, fy = lx + out * 0.4, by - 6, lx + out * 0.7 + 1, by - 8.5
                c.capsule(lx, by + 2, kx, ky, 0.8, r[2])
                c.capsule(kx, ky, fx, fy, 0.75, r[2])
        return r, d

    r, d = legs(True)
    sp.part(r, d, crease=False)
    # tail: a chain of segments arching over the back, stinger forward
    sway = 0 if dead else math.sin(ph) * 1.2
    seg = [(11, by - 1.5), (6.5, by - 4.5), (4.5, by - 9), (6, by - 13.5 + sway * 0.3),
           (10, by - 16 + sway * 0.5), (14.5, by - 15.5 + sway)]
    if dead:
        seg = [(11, by - 1.5), (6.5, by - 1), (3.5, by - 3), (3.5, by - 6.5), (6, by - 8.5), (9, by - 8)]

    def tail(c):
        for i, (x, y) in enumerate(seg):
            c.ellipse(x, y, 2.8 - i * 0.22, 2.6 - i * 0.2, ram[2])

    def tail_det(c, rr):
        for (x, y) in seg[1:]:
            c.px(int(x) - 1, int(y) + 1, rr[1])

    sp.part(ram, tail, tail_det)

    def sting(c):
        x, y = seg[-1]
        c.poly([(x + 1, y - 2), (x + 4.5, y + 0.5), (x + 5.5, y + 3.2), (x + 2, y + 1.5)], TURQ[2])

    sp.part(TURQ, sting)

    def body(c):
        c.ellipse(19, by, 9.5, 4.2, ram[2])
        c.ellipse(27.5, by + 0.5, 5, 3.6, ram[2])

    def body_det(c, rr):
        for x in (13, 17, 21):
            c.line(x, by - 3, x, by + 1, rr[1])
        c.px(30, int(by) - 2, OUTLINE)
        c.px(29, int(by) - 2, TURQ[3] if not dead else OUTLINE)

    sp.part(ram, body, body_det, shadow=2)
    r, d = legs(False)
    sp.part(r, d, crease=False)
    # claws reaching forward, opening and closing
    op = 0 if dead else (1.2 if k % 2 else 0.2)

    def claws(c):
        c.line(30, by + 1, 34, by - 1, ram[2])
        c.ellipse(35.5, by - 1.5, 2.6, 2.0, ram[2])
        c.poly([(36, by - 3), (39.5, by - 4 - op), (38.5, by - 1.5)], ram[2])
        c.poly([(36, by - 0.5), (39.5, by + 0.5 + op), (37.5, by + 1.2)], ram[2])

    sp.part(ram, claws)
    return sp.finish()


def beetle_frame(k, mode="walk"):
    W, H = 36, 28
    sp = Sprite(W, H)
    gy = H - 2
    ph = k * math.pi / 2
    upside = mode in ("dead", "flip")
    cx, cy = 16, gy - 11
    shell = LAPIS if mode == "walk" or mode == "jump" else [mix(c, rgb("#40405a"), 0.35) for c in LAPIS]

    def legs(back):
        r = darker(CHITIN, 0.5) if back else darker(CHITIN, 0.3)
        def d(c):
            for i in range(3):
                lx = cx - 5 + i * 6
                out = (-4, 0, 4)[i] + (-1 if back else 0)
                if upside:
                    # curled under the body; the frame is flipped after, so they end up in the air
                    kick = math.sin(ph * 2 + i * 2) * 1.5 if mode == "flip" else 0
                    c.capsule(lx, cy + 2, lx + out * 0.6 + kick, cy + 6, 0.8, r[2])
                    c.capsule(lx + out * 0.6 + kick, cy + 6, lx + out * 0.3 + 2, cy + 8, 0.75, r[2])
                    continue
                swing = math.sin(ph + i * 2.1 + (math.pi if back else 0)) * 1.5
                if mode == "jump":
                    swing, out = 0, out * 1.6
                kx, ky = lx + out * 0.6 + swing * 0.4, cy + 5
                fx, fy = lx + out + swing, gy - 0.5 if mode != "jump" else cy + 9
                c.capsule(lx, cy + 2, kx, ky, 0.8, r[2])
                c.capsule(kx, ky, fx, fy, 0.75, r[2])
        return r, d

    r, d = legs(True)
    sp.part(r, d, crease=False)

    def head(c):
        c.ellipse(cx + 11, cy + 1.5, 4, 3.4, IRON[2])
        c.poly([(cx + 13, cy - 1), (cx + 17.5, cy - 5), (cx + 16.5, cy - 1), (cx + 15, cy + 0.5)], IRON[2])

    def head_det(c, rr):
        c.px(cx + 13, cy + 1, GOLD[3])
        c.px(cx + 12, cy + 1, GOLD[2])

    sp.part(IRON, head, head_det)

    def dome(c):
        c.ellipse(cx, cy, 10.5, 8, shell[2])
        c.rect(cx - 10, cy, 21, 3, shell[2])

    def dome_det(c, rr):
        # a gold rim and the seam down the wing cases
        for x in range(cx - 10, cx + 11):
            c.px(x, cy + 2, GOLD[1])
            c.px(x, cy + 1, GOLD[2])
        c.line(cx - 1, cy - 7, cx - 3, cy, rr[1])
        # a metallic sheen on the upper left
        c.line(cx - 7, cy - 3, cx - 4, cy - 6, rr[-1])
        c.px(cx - 6, cy - 3, rr[-1])
        c.px(cx - 3, cy - 6, rr[-1])
        c.px(cx + 5, cy - 4, TURQ[2])
        c.px(cx + 4, cy - 3, TURQ[2])

    sp.part(shell, dome, dome_det, shadow=2)
    r, d = legs(False)
    sp.part(r, d, crease=False)
    cv = sp.finish()
    if upside:
        cv = cv.flip_y()
        bb = cv.bbox()
        moved = Canvas(W, H)
        moved.blit(cv, 0, (H - 1) - bb[3] - (6 if mode == "flip" else 0))
        cv = moved
    if mode == "jump":
        # popped into the air, legs thrown out
        moved = Canvas(W, H)
        moved.blit(cv, 0, -4)
        cv = moved
    return cv


def bomb_frame(k, armed=False):
    W, H = 28, 36
    sp = Sprite(W, H)
    gy = H - 2
    bob = 0 if armed else (k % 2)
    cx, cy = 13.5, gy - 13.5 - bob
    body_r = RED if (armed and k == 0) else IRON
    step = 0 if armed else math.sin(k * math.pi / 2) * 3

    def leg(back, off):
        r = darker(LEATHER) if back else LEATHER
        def d(c):
            hx = cx + (-3 if back else 3)
            fx = hx + off
            c.line(hx, cy + 7, fx, gy - 2, r[1])
            c.line(hx + 1, cy + 7, fx + 1, gy - 2, r[1])
            c.ellipse(fx + 1.5, gy - 0.8, 3.2, 1.9, r[2])
        return r, d

    r, d = leg(True, -step)
    sp.part(r, d)

    def body(c):
        c.ellipse(cx, cy, 9.5, 9.5, body_r[2])

    def body_det(c, rr):
        c.ellipse(cx - 4, cy - 4.5, 2.2, 1.6, rr[-1])
        c.px(int(cx - 5), int(cy - 5), WHITE)
        # eyes, cross and determined
        for ex in (cx + 1.5, cx + 5.5):
            c.rect(int(ex), int(cy - 2), 2, 3, WHITE)
            c.px(int(ex) + 1, int(cy - 1), OUTLINE)
            c.px(int(ex) + 1, int(cy), OUTLINE)
        c.line(int(cx + 1), int(cy - 4), int(cx + 3), int(cy - 3), OUTLINE)
        c.line(int(cx + 5), int(cy - 3), int(cx + 7), int(cy - 4), OUTLINE)

    sp.part(body_r, body, body_det, shadow=2)
    r, d = leg(False, step)
    sp.part(r, d)

    def cap(c):
        c.rect(int(cx - 3), int(cy - 12), 6, 3, METAL[2])

    sp.part(METAL, cap)

    def fuse(c):
        c.line(int(cx), int(cy - 13), int(cx + 1), int(cy - 16), LEATHER[2])
        c.line(int(cx + 1), int(cy - 16), int(cx + 4), int(cy - 18), LEATHER[2])

    sp.part(LEATHER, fuse, crease=False)
    cv = sp.finish()
    sx, sy = int(cx + 5), int(cy - 19)
    big = (k % 2 == 0) if not armed else k == 1
    spark = [(0, 0, HOT[0]), (1, 0, HOT[1]), (-1, 0, HOT[1]), (0, 1, HOT[2]), (0, -1, HOT[1])]
    if big:
        spark += [(2, -1, HOT[2]), (-2, -1, HOT[3]), (1, -2, HOT[2]), (-1, 2, HOT[3]), (2, 1, HOT[3])]
    glow(cv, sx + 0.5, sy + 0.5, 4 if big else 3, HOT[2], 0.5)
    for dx, dy, col in spark:
        cv.px(sx + dx, sy + dy, col)
    if armed and k == 0:
        glow(cv, cx, cy, 13, RED[3], 0.35)
    return cv


def turret_frame(k):
    W, H = 48, 28
    sp = Sprite(W, H)
    recoil = (0, -3, -2, -1)[k]
    cy = 13.5

    def plate(c):
        c.rect(1, 2, 6, 24, METAL[2])

    def plate_det(c, r):
        for y in (4, 12, 22):
            c.px(3, y, r[-1])
            c.px(4, y + 1, r[0])

    sp.part(METAL, plate, plate_det)

    def barrel(c):
        c.rect(18 + recoil, int(cy) - 2, 17, 4, IRON[2])
        c.rect(32 + recoil, int(cy) - 3, 4, 6, IRON[2])

    def barrel_det(c, r):
        c.line(19 + recoil, int(cy) - 1, 31 + recoil, int(cy) - 1, r[-1])
        if k == 1:
            c.px(35 + recoil, int(cy), HOT[2])

    sp.part(IRON, barrel, barrel_det)

    def housing(c):
        c.ellipse(13, cy, 8, 8.5, TERRA[2])
        c.rect(6, int(cy) - 6, 6, 12, TERRA[2])

    def housing_det(c, r):
        c.ellipse(14.5, cy, 3, 3, OUTLINE)
        c.ellipse(14.5, cy, 2, 2, TURQ[2] if k != 1 else HOT[2])
        c.px(14, int(cy) - 1, TURQ[3] if k != 1 else HOT[0])
        c.line(7, int(cy) + 5, 19, int(cy) + 5, r[1])
        # an armoured hood over the top, riveted
        c.line(8, int(cy) - 6, 17, int(cy) - 6, r[0])
        for x in (9, 13, 17):
            c.px(x, int(cy) - 7, r[3])
            c.px(x, int(cy) + 6, r[0])

    sp.part(TERRA, housing, housing_det, shadow=2)
    cv = sp.finish()
    if k == 1:
        cv.blit(muzzle_frames()[0], 36 + recoil, int(cy) - 6)
    if k == 2:
        cv.blit(muzzle_frames()[2], 36 + recoil, int(cy) - 6)
        for dx, dy in ((2, -3), (4, -4), (5, -6)):
            cv.px(36 + dx, int(cy) + dy, SMOKE[3][:3] + (170,))
    return cv


def build_enemies(out):
    idle, walk, fire, dead, px, pxd = soldier_strips()
    out.sprite("enemies/soldier_idle", idle, pivot=(px, 0.0), fps=3)
    out.sprite("enemies/soldier_walk", walk, pivot=(px, 0.0), fps=10)
    out.sprite("enemies/soldier_fire", fire, pivot=(px, 0.0), fps=10)
    out.sprite("enemies/soldier_dead", dead, pivot=(pxd, 0.0), fps=10)
    idle, walk, blow, dead, px = mummy_strips()
    out.sprite("enemies/mummy_idle", idle, pivot=(px, 0.0), fps=3)
    out.sprite("enemies/mummy_walk", walk, pivot=(px, 0.0), fps=7)
    out.sprite("enemies/mummy_blow", blow, pivot=(px, 0.0), fps=8)
    out.sprite("enemies/mummy_dead", dead, pivot=(px, 0.0), fps=8)
    out.sprite("enemies/vehicle_move", [vehicle_frame(k) for k in range(4)], pivot=(0.5, 0.0), fps=12)
    out.sprite("enemies/vehicle_fire", [vehicle_frame(k, "fire") for k in range(2)], pivot=(0.5, 0.0), fps=10)
    out.sprite("enemies/vehicle_wreck", [vehicle_frame(0, "wreck")], pivot=(0.5, 0.0))
    out.sprite("enemies/scorpion_walk", [scorpion_frame(k) for k in range(4)], pivot=(0.5, 0.0), fps=10)
    out.sprite("enemies/scorpion_dead", [scorpion_frame(0, True)], pivot=(0.5, 0.0))
    out.sprite("enemies/beetle_walk", [beetle_frame(k) for k in range(4)], pivot=(0.5, 0.0), fps=10)
    out.sprite("enemies/beetle_jumpdead", [beetle_frame(0, "jump"), beetle_frame(1, "flip")],
               pivot=(0.5, 0.0), fps=8)
    out.sprite("enemies/beetle_dead", [beetle_frame(0, "dead")], pivot=(0.5, 0.0))
    out.sprite("enemies/bomb_walk", [bomb_frame(k) for k in range(4)], pivot=(0.5, 0.0), fps=10)
    out.sprite("enemies/bomb_armed", [bomb_frame(k, True) for k in range(2)], pivot=(0.5, 0.0), fps=8)
    # mounted on a wall to its left: the pivot is the back of the wall plate
    out.sprite("enemies/turret", [turret_frame(k) for k in range(4)], pivot=(0.0, 0.5), fps=12)


# ================================================================ main

def default_out():
    """The repository's sprite folder, wherever the repository is checked out."""
    return os.path.join(repo.CONTENT, "sprites")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out(), help="sprite folder to write into")
    ap.add_argument("--sheet", default=None, help="also write a contact sheet PNG here")
    args = ap.parse_args(argv)
    out = Out(args.out)
    pieces = build_hero(out)
    build_shots(out)
    build_effects(out)
    build_pickups(out)
    build_enemies(out)
    if args.sheet:
        R.save_png(args.sheet, contact_sheet(out, pieces))
    return out


def first_frame(out, name):
    for n, cv, frames in out.written:
        if n == name:
            return cv.crop(0, 0, cv.w // frames, cv.h)
    raise KeyError(name)


def lineup(out, pieces):
    """Everyone on one ground line at game scale, to check sizes against each other."""
    names = ["enemies/soldier_idle", "enemies/mummy_idle", "enemies/vehicle_move",
             "enemies/scorpion_walk", "enemies/beetle_walk", "enemies/bomb_walk", "pickups/coin",
             "pickups/heart", "pickups/pickup_rifle", "pickups/goal_flag"]
    imgs = [hero_pose_canvas(pieces, {}, None, size=(40, 64), foot=(20, 63))]
    imgs += [first_frame(out, n) for n in names]
    w = sum(i.w for i in imgs) + 4 * len(imgs)
    h = max(i.h for i in imgs) + 6
    cv = Canvas(w, h, rgb("#e9cf9a"))
    cv.rect(0, h - 6, w, 6, SAND[1])
    x = 2
    for i in imgs:
        lift = 14 if i.w <= 32 and i.h <= 32 else 0  # pickups float above the ground
        cv.blit(i, x, h - 6 - i.h - lift)
        x += i.w + 4
    return cv


def contact_sheet(out, pieces, scale=2, width=1500):
    """Every frame on one sheet (plus test poses and a lineup), for looking the art over."""
    bg = rgb("#e9cf9a")
    poses = [
        hero_pose_canvas(pieces, {}, None),
        hero_pose_canvas(pieces, {"thigh_front": -0.6, "shin_front": 0.7, "thigh_back": 0.5,
                                  "shin_back": 0.4, "upper_arm_front": 0.5,
                                  "forearm_front": -0.9, "upper_arm_back": -0.5,
                                  "forearm_back": -0.6, "torso": -0.1, "hair": 0.3}, None),
        hero_pose_canvas(pieces, {"upper_arm_front": -1.45, "forearm_front": -0.1,
                                  "upper_arm_back": -1.2, "forearm_back": -0.5}, "gun_rifle"),
        hero_pose_canvas(pieces, {"upper_arm_front": -1.5, "upper_arm_back": -1.2,
                                  "forearm_back": -0.4}, "launcher"),
        hero_pose_canvas(pieces, {"upper_arm_front": -1.2, "forearm_front": -0.3}, "gun_pistol"),
    ]
    groups = [[lineup(out, pieces)], poses]
    for _, cv, n in out.written:
        fw = cv.w // n
        groups.append([cv.crop(i * fw, 0, fw, cv.h) for i in range(n)])
    pad = 6
    placed = []
    x = y = pad
    rowh = 0
    for frames in groups:
        total = sum(f.w * scale + 2 for f in frames)
        if x > pad and x + min(total, width) > width:
            x = pad
            y += rowh + pad
            rowh = 0
        for f in frames:
            w, h = f.w * scale, f.h * scale
            if x + w + pad > width and x > pad:
                x = pad
                y += rowh + 2
                rowh = 0
            placed.append((f, x, y))
            x += w + 2
            rowh = max(rowh, h)
        x += pad * 2
    sheet = Canvas(width, y + rowh + pad, bg)
    for f, x, y in placed:
        sheet.blit(f.scaled(scale), x, y)
    return sheet


if __name__ == "__main__":
    main()
