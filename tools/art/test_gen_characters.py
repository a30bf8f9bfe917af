"""Checks of the character art generator: runs it into temporary folders and reads back
what it wrote with Pillow (so a fault in the writer cannot hide behind a reader of its
own), and compares the first run with content/sprites.

    python3 -m unittest tools/art/test_gen_characters.py      (from the repository root)
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True  # importing the generator leaves no cache in the repository
HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_characters.py")
sys.path.insert(0, os.path.dirname(HERE))
from repo import CONTENT, differences, read_png  # noqa: E402
sys.path.insert(0, HERE)
import raster as R  # noqa: E402
from raster import Canvas  # noqa: E402

FEET, CENTRE, OWN = "feet", "centre", "own"

# name: (frames, (min, max) frame width, (min, max) height, pivot rule)
# Sizes follow the art: 32 px to the unit, the hero ~58 px tall, the vehicle ~3.5 units long.
EXPECTED = {
    "shots/bullet": (1, (6, 16), (3, 8), CENTRE),
    "shots/bullet2": (1, (12, 28), (3, 8), CENTRE),
    "shots/rocket": (3, (16, 36), (6, 16), CENTRE),
    "shots/enemy_bullet": (1, (6, 16), (6, 16), CENTRE),
    "shots/enemy_rocket": (3, (16, 36), (6, 16), CENTRE),
    "shots/smoke": (8, (24, 48), (24, 48), CENTRE),
    "shots/missile": (1, (40, 72), (12, 28), CENTRE),
    "shots/missile_flame": (4, (16, 40), (8, 24), CENTRE),
    "enemies/soldier_idle": (2, (40, 72), (50, 64), FEET),
    "enemies/soldier_walk": (6, (40, 72), (50, 64), FEET),
    "enemies/soldier_fire": (2, (40, 72), (50, 64), FEET),
    "enemies/soldier_dead": (4, (56, 96), (50, 64), FEET),
    "enemies/mummy_idle": (2, (40, 72), (50, 64), FEET),
    "enemies/mummy_walk": (6, (40, 72), (50, 64), FEET),
    "enemies/mummy_blow": (3, (40, 72), (50, 64), FEET),
    "enemies/mummy_dead": (4, (40, 72), (50, 64), FEET),
    "enemies/vehicle_move": (4, (104, 136), (48, 96), FEET),
    "enemies/vehicle_fire": (2, (104, 136), (48, 96), FEET),
    "enemies/vehicle_wreck": (1, (104, 136), (48, 96), FEET),
    "enemies/scorpion_walk": (4, (28, 48), (16, 36), FEET),
    "enemies/scorpion_dead": (1, (28, 48), (16, 36), FEET),
    "enemies/beetle_walk": (4, (28, 48), (16, 36), FEET),
    "enemies/beetle_jumpdead": (2, (28, 48), (16, 36), FEET),
    "enemies/beetle_dead": (1, (28, 48), (16, 36), FEET),
    "enemies/bomb_walk": (4, (20, 40), (24, 44), FEET),
    "enemies/bomb_armed": (2, (20, 40), (24, 44), FEET),
    "enemies/turret": (4, (28, 64), (16, 40), OWN),
    "effects/explosion": (8, (56, 80), (56, 80), CENTRE),
    "effects/small_explosion": (6, (24, 44), (24, 44), CENTRE),
    "effects/muzzle_flash": (3, (8, 24), (6, 20), CENTRE),
    "effects/dust": (5, (20, 48), (8, 32), CENTRE),
    "effects/sparkle": (4, (8, 24), (8, 24), CENTRE),
    "pickups/coin": (8, (16, 24), (16, 24), CENTRE),
    "pickups/diamond": (4, (12, 28), (12, 28), CENTRE),
    "pickups/heart": (2, (12, 28), (12, 28), CENTRE),
    "pickups/pickup_pistol": (1, (24, 40), (24, 40), CENTRE),
    "pickups/pickup_rifle": (1, (24, 40), (24, 40), CENTRE),
    "pickups/pickup_launcher": (1, (24, 40), (24, 40), CENTRE),
    "pickups/goal_flag": (8, (24, 56), (88, 104), OWN),
    "hero/preview": (1, (24, 64), (56, 72), FEET),
}
HERO_PIECES = ["head", "hair", "torso", "pelvis", "upper_arm_front", "forearm_front", "hand_front",
               "upper_arm_back", "forearm_back", "hand_back", "thigh_front", "shin_front",
               "foot_front", "thigh_back", "shin_back", "foot_back"]
HERO_WEAPONS = ["gun_pistol", "gun_rifle", "launcher", "rocket_in_hand"]
for _n in HERO_PIECES + HERO_WEAPONS:
    EXPECTED["hero/" + _n] = (1, (3, 40), (3, 40), OWN)


def tree_bytes(root):
    got = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            with open(p, "rb") as fh:
                got[os.path.relpath(p, root)] = fh.read()
    return got


class GeneratedArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.a = os.path.join(cls.tmp.name, "a")
        cls.b = os.path.join(cls.tmp.name, "b")
        # two runs side by side: the second is only compared byte for byte with the first
        procs = [subprocess.Popen([sys.executable, GEN, "--out", d], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE) for d in (cls.a, cls.b)]
        for p in procs:
            _, err = p.communicate()
            if p.returncode:
                raise RuntimeError("generator failed: " + err.decode(errors="replace"))
        cls.images = {}
        cls.sidecars = {}
        for name in EXPECTED:
            png = os.path.join(cls.a, name + ".png")
            js = os.path.join(cls.a, name + ".json")
            if os.path.exists(png):
                cls.images[name] = read_png(png)
            if os.path.exists(js):
                with open(js) as f:
                    cls.sidecars[name] = json.load(f)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def frames_of(self, name):
        w, h, rows = self.images[name]
        n = EXPECTED[name][0]
        fw = w // n
        return [[row[i * fw:(i + 1) * fw] for row in rows] for i in range(n)]

    # -- files

    def test_every_expected_file_is_written_and_nothing_else(self):
        got = set(tree_bytes(self.a))
        want = {n + ext for n in EXPECTED for ext in (".png", ".json")} | {os.path.join("hero", "rig.json")}
        want = {os.path.normpath(p) for p in want}
        self.assertEqual(sorted(want - got), [], "missing files")
        self.assertEqual(sorted(got - want), [], "unexpected files")

    def test_two_runs_write_identical_bytes(self):
        a, b = tree_bytes(self.a), tree_bytes(self.b)
        self.assertEqual(sorted(a), sorted(b))
        for k in a:
            self.assertEqual(a[k], b[k], k)

    def test_content_holds_exactly_what_is_drawn(self):
        self.assertEqual(differences(self.a, os.path.join(CONTENT, "sprites")), [],
                         "content/sprites differs from the art: run  python3 tools/art/gen_characters.py")

    def test_the_repository_folder_is_the_default(self):
        sys.path.insert(0, HERE)
        try:
            import gen_characters
        finally:
            sys.path.remove(HERE)
        repo = os.path.dirname(os.path.dirname(HERE))
        self.assertEqual(gen_characters.default_out(), os.path.join(repo, "content", "sprites"))

    # -- strips and sidecars

    def test_strips_match_their_sidecars(self):
        for name, (frames, wr, hr, _) in EXPECTED.items():
            with self.subTest(name):
                w, h, _ = self.images[name]
                side = self.sidecars[name]
                self.assertEqual(side["frames"], frames)
                self.assertEqual(side.get("pixelsPerUnit", 32), 32)
                self.assertEqual(w % frames, 0, "strip width is not a whole number of frames")
                self.assertGreater(side.get("fps", 12), 0)
                fw = w // frames
                self.assertTrue(wr[0] <= fw <= wr[1], "frame width %d outside %r" % (fw, wr))
                self.assertTrue(hr[0] <= h <= hr[1], "height %d outside %r" % (h, hr))

    def test_pivots_follow_the_rules(self):
        for name, (_, _, _, rule) in EXPECTED.items():
            with self.subTest(name):
                px, py = self.sidecars[name]["pivot"]
                self.assertTrue(0.0 <= px <= 1.0 and 0.0 <= py <= 1.0, (px, py))
                if rule == FEET:
                    self.assertEqual(py, 0.0, "characters stand on their pivot")
                elif rule == CENTRE:
                    self.assertEqual((px, py), (0.5, 0.5))

    def test_pivot_pixels_are_on_the_art(self):
        # a hero piece turns about its joint, the flag stands on its pole, the turret hangs
        # on its wall plate: the pixel under each of these pivots must be drawn
        names = ["hero/" + n for n in HERO_PIECES + HERO_WEAPONS] + ["pickups/goal_flag"]
        for name in names:
            with self.subTest(name):
                frame = self.frames_of(name)[0]
                fw, h = len(frame[0]), len(frame)
                px, py = self.sidecars[name]["pivot"]
                x = min(fw - 1, int(px * fw))
                y = min(h - 1, int((1.0 - py) * h - 1e-9)) if py > 0 else h - 1
                self.assertGreater(frame[y][x][3], 0, "pivot (%d, %d) is on a clear pixel" % (x, y))
        turret = self.frames_of("enemies/turret")[0]
        px, py = self.sidecars["enemies/turret"]["pivot"]
        self.assertEqual(px, 0.0)
        self.assertGreater(turret[int((1 - py) * len(turret))][1][3], 0, "no wall plate at the pivot")

    # -- pixels

    def test_frames_have_art_and_clear_surroundings(self):
        for name in EXPECTED:
            for i, frame in enumerate(self.frames_of(name)):
                with self.subTest(name=name, frame=i):
                    alphas = [p[3] for row in frame for p in row]
                    opaque = sum(1 for a in alphas if a)
                    self.assertGreater(opaque, 2, "empty frame")
                    self.assertLess(opaque, len(alphas), "no transparency: a filled rectangle")
                    # a sprite, not a box: the corners are clear
                    corners = [frame[0][0], frame[0][-1], frame[-1][0], frame[-1][-1]]
                    self.assertLess(sum(1 for c in corners if c[3] == 255), 4)

    def test_clear_pixels_carry_no_colour(self):
        for name, (w, h, rows) in self.images.items():
            with self.subTest(name):
                stray = [p for row in rows for p in row if p[3] == 0 and p[:3] != (0, 0, 0)]
                self.assertEqual(stray, [])

    def test_frames_of_an_animation_differ(self):
        for name, (frames, _, _, _) in EXPECTED.items():
            if frames < 2:
                continue
            with self.subTest(name):
                fr = self.frames_of(name)
                for i in range(frames - 1):
                    self.assertNotEqual(fr[i], fr[i + 1], "frames %d and %d are the same" % (i, i + 1))

    def test_characters_touch_the_ground_row(self):
        # walking and standing frames put the feet on the bottom rows, so they do not float
        for name in ["enemies/soldier_idle", "enemies/soldier_walk", "enemies/soldier_fire",
                     "enemies/mummy_idle", "enemies/mummy_walk", "enemies/vehicle_move",
                     "enemies/scorpion_walk", "enemies/beetle_walk", "enemies/bomb_walk",
                     "pickups/goal_flag", "hero/preview"]:
            for i, frame in enumerate(self.frames_of(name)):
                with self.subTest(name=name, frame=i):
                    low = max(y for y, row in enumerate(frame) if any(p[3] for p in row))
                    self.assertGreaterEqual(low, len(frame) - 2)

    def test_back_side_pieces_are_darker(self):
        def lum(name):
            f = self.frames_of(name)[0]
            px = [p for row in f for p in row if p[3]]
            return sum(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] for p in px) / len(px)

        for part in ["upper_arm", "forearm", "hand", "thigh", "shin", "foot"]:
            with self.subTest(part):
                self.assertLess(lum("hero/%s_back" % part), lum("hero/%s_front" % part) - 5)

    # -- the hero's rig

    def test_rig_builds_one_tree_of_all_sixteen_pieces(self):
        with open(os.path.join(self.a, "hero", "rig.json")) as f:
            rig = json.load(f)
        pieces = {p["name"]: p for p in rig["pieces"]}
        self.assertEqual(sorted(pieces), sorted(HERO_PIECES))
        self.assertIsNone(pieces["pelvis"]["parent"])
        self.assertEqual(pieces["torso"]["parent"], "pelvis")
        everything = dict(pieces, **{w["name"]: w for w in rig["weapons"]})
        self.assertEqual(sorted(w["name"] for w in rig["weapons"]), sorted(HERO_WEAPONS))
        for name, p in everything.items():
            with self.subTest(name):
                self.assertEqual(p["sprite"], "hero/" + name)
                self.assertEqual(len(p["position"]), 2)
                seen, cur = set(), name
                while everything[cur]["parent"] is not None:
                    self.assertNotIn(cur, seen, "parent loop")
                    seen.add(cur)
                    cur = everything[cur]["parent"]
                    self.assertIn(cur, everything)
                self.assertEqual(cur, "pelvis")

    def test_rig_sorting_puts_back_limbs_behind_and_front_limbs_before_the_body(self):
        with open(os.path.join(self.a, "hero", "rig.json")) as f:
            rig = json.load(f)
        order = {p["name"]: p["order"] for p in rig["pieces"]}
        self.assertEqual(len(set(order.values())), len(order), "two pieces share an order")
        for part in ["upper_arm", "forearm", "hand", "thigh", "shin", "foot"]:
            with self.subTest(part):
                self.assertLess(order[part + "_back"], order["torso"])
                self.assertLess(order[part + "_back"], order[part + "_front"])
        for part in ["upper_arm_front", "forearm_front", "hand_front"]:
            self.assertGreater(order[part], order["torso"])
        self.assertGreater(order["head"], order["torso"])

    def test_rig_stands_about_one_point_eight_units(self):
        with open(os.path.join(self.a, "hero", "rig.json")) as f:
            rig = json.load(f)
        self.assertTrue(1.7 <= rig["height"] <= 1.95, rig["height"])
        pieces = {p["name"]: p for p in rig["pieces"]}
        # walk down from the pelvis to a foot: the chain must end near the ground
        y = pieces["pelvis"]["position"][1]
        for n in ["thigh_front", "shin_front", "foot_front"]:
            y += pieces[n]["position"][1]
        self.assertTrue(0.0 < y < 0.3, "ankle at %.3f units" % y)
        self.assertLess(pieces["head"]["position"][1] + pieces["torso"]["position"][1] +
                        pieces["pelvis"]["position"][1], 1.6)
        _, h, _ = self.images["hero/preview"]
        self.assertAlmostEqual(rig["height"] * 32, h - min(
            y for y, row in enumerate(self.images["hero/preview"][2]) if any(p[3] for p in row)), delta=0.5)


def idat_filters(png, width):
    """The filter type the writer chose for each row of an RGBA PNG."""
    pos, idat = 8, b""
    while pos < len(png):
        n, kind = struct.unpack(">I4s", png[pos:pos + 8])
        if kind == b"IDAT":
            idat += png[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    return [raw[y] for y in range(0, len(raw), stride)]


class PngWriter(unittest.TestCase):
    """The toolkit's PNG writer, read back by Pillow: each row takes the filter that suits
    it, so the rows below are made to need each of the five."""

    @staticmethod
    def canvas():
        w = 8
        rng = R.Rng(5)
        rows = [[(0, 0, 0, 0)] * w,                                   # clear: none
                [(30 * x, 200 - 20 * x, 90, 255) for x in range(w)]]  # a ramp along: sub
        rows.append(list(rows[-1]))                                   # the row again: up
        noise = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255), 255)
                 for _ in range(w)]
        rows.append(noise)
        mean = []
        for x in range(w):                                            # left and up: average
            left = mean[-1] if mean else (0, 0, 0, 0)
            mean.append(tuple((a + b) // 2 for a, b in zip(left, noise[x])))
        rows.append(mean)
        rows.append([(8 * x + 36, 3 * x + 20, 2 * x, 255) for x in range(w)])
        rows.append([(8 * x + 54, 3 * x + 30, 2 * x + 3, 255) for x in range(w)])  # a plane: paeth
        # colour under a clear pixel is dropped, so it never bleeds when the game filters
        rows.append([(200, 100, 50, 0)] * w)
        cv = Canvas(w, len(rows))
        for y, row in enumerate(rows):
            cv.p[y * w:(y + 1) * w] = row
        return cv, [[p if p[3] else (0, 0, 0, 0) for p in row] for row in rows]

    def test_every_filter_reads_back_pixel_for_pixel(self):
        cv, want = self.canvas()
        png = R.png_bytes(cv)
        self.assertEqual(sorted(set(idat_filters(png, cv.w))), [0, 1, 2, 3, 4])
        self.assertEqual(read_png(png), (cv.w, cv.h, want))

    def test_a_damaged_file_is_refused(self):
        png = bytearray(R.png_bytes(self.canvas()[0]))
        png[-20] ^= 0xFF
        with self.assertRaises(ValueError):
            read_png(bytes(png))


if __name__ == "__main__":
    unittest.main()
