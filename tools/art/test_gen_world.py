"""Checks the terrain, background, interface and font art that gen_world.py writes.

Run from the repository root:  python3 -m unittest tools/art/test_gen_world.py

The generator runs twice into temporary folders (at the same time, to save a little
wall time); the PNGs are read back with Pillow rather than the drawing toolkit, so a
fault in the toolkit's writer cannot hide behind a reader of its own. The first run is
also compared with content/, so what is committed is what the script draws.
"""

import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_world.py")
sys.path.insert(0, os.path.dirname(HERE))
from repo import differences, read_png  # noqa: E402

THEMES = ("desert", "tomb", "oasis", "dusk")
DECOR = {
    "desert": ("cactus", "pot", "bones", "obelisk"),
    "tomb": ("torch", "urn", "bones", "sarcophagus"),
    "oasis": ("palm", "reeds", "rock"),
    "dusk": ("dead_tree", "skull", "cairn", "lantern"),
}
ANIMATED_DECOR = {"torch": 2, "lantern": 2}

# (name, width, height) of every theme sprite whose size is fixed
THEME_SIZES = [
    ("ground_top", 32, 32), ("ground_fill", 32, 32), ("ground_left_edge", 32, 32),
    ("ground_right_edge", 32, 32), ("ground_fill_left", 32, 32), ("ground_fill_right", 32, 32),
    ("platform", 32, 16), ("platform_left", 32, 16), ("platform_right", 32, 16),
    ("ledge", 32, 10), ("moving_platform", 96, 16), ("spring", 128, 32), ("spikes", 32, 16),
    ("bg_sky", 512, 360), ("bg_far", 512, 200), ("bg_near", 512, 160),
]
# art the game repeats side by side
REPEATS_X = ("ground_top", "ground_fill", "platform", "ledge", "spikes",
             "bg_sky", "bg_far", "bg_near")

UI_SIZES = [("btn_" + k + s, 96, 96) for k in ("left", "right", "jump", "attack", "fire", "pause")
            for s in ("", "_pressed")] + [
    ("button", 48, 48), ("button_pressed", 48, 48), ("panel", 64, 64), ("panel_dark", 64, 64),
    ("health_frame", 256, 32), ("health_fill", 240, 20), ("toggle_on", 64, 32),
    ("toggle_off", 64, 32), ("level_button", 96, 96), ("level_button_locked", 96, 96),
    ("result_star", 64, 64), ("slider_knob", 32, 32),
] + [(n, 32, 32) for n in (
    "icon_coin", "icon_diamond", "icon_heart", "icon_lock", "icon_play", "icon_restart",
    "icon_menu", "icon_next", "icon_close", "icon_sound_on", "icon_sound_off", "icon_video",
    "icon_clock", "arrow_left", "arrow_right")]
UI_OTHERS = ("slider_track", "slider_fill", "logo")
NINE_SLICE = {"button": (12, 12, 12, 12), "button_pressed": (12, 12, 12, 12),
              "panel": (16, 16, 16, 16), "panel_dark": (16, 16, 16, 16)}


def column(rows, x):
    return [r[x] for r in rows]


class GeneratedWorldArt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = os.path.join(cls.tmp.name, "a")
        cls.out2 = os.path.join(cls.tmp.name, "b")
        procs = [subprocess.Popen([sys.executable, GEN, "--out", d], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE) for d in (cls.out, cls.out2)]
        for p in procs:
            _, err = p.communicate()
            if p.returncode:
                raise RuntimeError("gen_world.py failed:\n" + err.decode())
        cls.cache = {}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def sprite(self, group, name):
        key = (group, name)
        if key not in self.cache:
            self.cache[key] = read_png(os.path.join(self.out, "sprites", group, name + ".png"))
        return self.cache[key]

    def sidecar(self, group, name):
        path = os.path.join(self.out, "sprites", group, name + ".json")
        with open(path) as f:
            return json.load(f)

    # -- files and sizes

    def test_every_expected_file_exists(self):
        want = []
        for t in THEMES:
            g = "theme_" + t
            want += [(g, n) for n, _, _ in THEME_SIZES]
            want += [(g, "decor_" + d) for d in DECOR[t]]
        want += [("ui", n) for n, _, _ in UI_SIZES] + [("ui", n) for n in UI_OTHERS]
        missing = [g + "/" + n for g, n in want
                   if not os.path.isfile(os.path.join(self.out, "sprites", g, n + ".png"))]
        self.assertEqual(missing, [])
        for f in ("pixel.png", "pixel.json"):
            self.assertTrue(os.path.isfile(os.path.join(self.out, "fonts", f)), f)

    def test_sizes(self):
        cases = [("theme_" + t, n, w, h) for t in THEMES for n, w, h in THEME_SIZES]
        cases += [("ui", n, w, h) for n, w, h in UI_SIZES]
        for g, n, w, h in cases:
            with self.subTest(sprite=g + "/" + n):
                sw, sh, _ = self.sprite(g, n)
                self.assertEqual((sw, sh), (w, h))

    def test_logo_and_slider_sizes_are_sensible(self):
        w, h, _ = self.sprite("ui", "logo")
        self.assertTrue(440 <= w <= 520 and 100 <= h <= 160, (w, h))
        tw, th, _ = self.sprite("ui", "slider_track")
        fw, fh, _ = self.sprite("ui", "slider_fill")
        self.assertEqual((tw, th), (fw, fh), "the fill is drawn over the track")
        kw, kh, _ = self.sprite("ui", "slider_knob")
        self.assertGreaterEqual(kh, th)

    def test_health_fill_fits_inside_its_frame(self):
        fw, fh, _ = self.sprite("ui", "health_frame")
        w, h, _ = self.sprite("ui", "health_fill")
        self.assertLessEqual(w, fw - 8)
        self.assertLessEqual(h, fh - 8)

    # -- repeating and joining

    def test_repeating_art_has_matching_edge_columns(self):
        for t in THEMES:
            for n in REPEATS_X:
                with self.subTest(sprite=t + "/" + n):
                    w, _, rows = self.sprite("theme_" + t, n)
                    self.assertEqual(column(rows, 0), column(rows, w - 1))

    def test_fill_repeats_downward_and_under_the_top(self):
        for t in THEMES:
            with self.subTest(theme=t):
                _, h, fill = self.sprite("theme_" + t, "ground_fill")
                self.assertEqual(fill[0], fill[h - 1])
                _, th, top = self.sprite("theme_" + t, "ground_top")
                self.assertEqual(top[th - 1], fill[0], "the top tile's last row leads into the fill")

    def test_end_pieces_continue_the_middle_piece(self):
        # (end piece, middle piece, which side of the end piece touches the middle)
        pairs = [("ground_left_edge", "ground_top", "right"),
                 ("ground_right_edge", "ground_top", "left"),
                 ("ground_fill_left", "ground_fill", "right"),
                 ("ground_fill_right", "ground_fill", "left"),
                 ("platform_left", "platform", "right"),
                 ("platform_right", "platform", "left")]
        for t in THEMES:
            for end, mid, side in pairs:
                with self.subTest(theme=t, piece=end):
                    w, _, e = self.sprite("theme_" + t, end)
                    _, _, m = self.sprite("theme_" + t, mid)
                    x = w - 1 if side == "right" else 0
                    self.assertEqual(column(e, x), column(m, x))
                    far_x = 0 if side == "right" else w - 1
                    self.assertTrue(any(p[3] == 0 for p in column(e, far_x)),
                                    "the open end should be cut away")

    def test_layer_transparency(self):
        for t in THEMES:
            with self.subTest(theme=t):
                _, _, sky = self.sprite("theme_" + t, "bg_sky")
                self.assertTrue(all(p[3] == 255 for r in sky for p in r), "sky is opaque")
                for n in ("bg_far", "bg_near"):
                    _, h, rows = self.sprite("theme_" + t, n)
                    self.assertTrue(all(p[3] == 0 for p in rows[0]), n + " is clear at the top")
                    self.assertTrue(all(p[3] == 255 for p in rows[h - 1]), n + " is solid below")
                _, h, g = self.sprite("theme_" + t, "ground_fill")
                self.assertTrue(all(p[3] == 255 for r in g for p in r), "fill has no holes")

    # -- sidecars

    def test_sidecars(self):
        cases = [("theme_" + t, "spring", 4, 0.0) for t in THEMES]
        cases += [("theme_" + t, "decor_" + d, ANIMATED_DECOR.get(d, 1), 0.0)
                  for t in THEMES for d in DECOR[t]]
        for g, n, frames, pivot_y in cases:
            with self.subTest(sprite=g + "/" + n):
                meta = self.sidecar(g, n)
                self.assertEqual(meta["frames"], frames)
                self.assertEqual(meta["pivot"][1], pivot_y)
                self.assertEqual(meta["pixelsPerUnit"], 32)
                w, _, _ = self.sprite(g, n)
                self.assertEqual(w % frames, 0, "the strip splits into equal frames")

    def test_nine_slice_borders(self):
        for n, border in NINE_SLICE.items():
            with self.subTest(sprite=n):
                meta = self.sidecar("ui", n)
                self.assertEqual(tuple(meta["border"]), border)
                w, h, _ = self.sprite("ui", n)
                self.assertLess(border[0] + border[1], w)
                self.assertLess(border[2] + border[3], h)

    def test_tiles_without_sidecars_keep_the_default_centre(self):
        for t in THEMES:
            for n in ("ground_top", "ground_fill", "platform", "bg_sky"):
                path = os.path.join(self.out, "sprites", "theme_" + t, n + ".json")
                self.assertFalse(os.path.exists(path), path)

    # -- the font

    def test_font(self):
        with open(os.path.join(self.out, "fonts", "pixel.json")) as f:
            meta = json.load(f)
        self.assertEqual(meta["firstChar"], 32)
        self.assertEqual(len(meta["advances"]), 95)
        cw, ch, cols = meta["cellWidth"], meta["cellHeight"], meta["columns"]
        self.assertEqual(cols, 16)
        self.assertTrue(0 < meta["baseline"] < ch)
        w, h, rows = read_png(os.path.join(self.out, "fonts", "pixel.png"))
        self.assertEqual((w, h), (cols * cw, -(-95 // cols) * ch))
        for r in rows:
            for p in r:
                self.assertIn(p, ((0, 0, 0, 0), (255, 255, 255, 255)))
        for i, adv in enumerate(meta["advances"]):
            ch_ = chr(32 + i)
            x0, y0 = (i % cols) * cw, (i // cols) * ch
            ink = [(x - x0, y - y0) for y in range(y0, y0 + ch) for x in range(x0, x0 + cw)
                   if rows[y][x][3]]
            with self.subTest(char=ch_):
                self.assertTrue(1 < adv <= cw, adv)
                if ch_ == " ":
                    self.assertEqual(ink, [])
                    continue
                self.assertTrue(ink, "glyph has no ink")
                self.assertLess(max(x for x, _ in ink), adv, "ink runs into the next glyph")
                # letters sit on the baseline; only descenders and a few marks go below
                below = [y for _, y in ink if y >= meta["baseline"]]
                if ch_ in "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789acemnorsuvwxz":
                    self.assertEqual(below, [])
                    self.assertIn(meta["baseline"] - 1, [y for _, y in ink])
                if ch_ in "gjpqy":
                    self.assertTrue(below, "descender missing")

    def test_digits_share_one_advance(self):
        with open(os.path.join(self.out, "fonts", "pixel.json")) as f:
            adv = json.load(f)["advances"]
        self.assertEqual(len({adv[ord(d) - 32] for d in "0123456789"}), 1)

    # -- determinism

    def test_two_runs_write_identical_bytes(self):
        def listing(root):
            out = []
            for d, _, files in os.walk(root):
                out += [os.path.relpath(os.path.join(d, f), root) for f in files]
            return sorted(out)
        a, b = listing(self.out), listing(self.out2)
        self.assertEqual(a, b)
        _, mismatch, errors = filecmp.cmpfiles(self.out, self.out2, a, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

    def test_content_holds_exactly_what_is_drawn(self):
        self.assertEqual(differences(self.out), [],
                         "content/ differs from the art: run  python3 tools/art/gen_world.py")

    def test_stays_small(self):
        total = 0
        for d, _, files in os.walk(self.out):
            total += sum(os.path.getsize(os.path.join(d, f)) for f in files)
        self.assertLess(total, 2 * 1024 * 1024)


class FontFile(unittest.TestCase):
    """A mistake in the hand-drawn glyphs is reported with the file and line of the glyph."""

    def test_faults_name_the_glyph_and_its_line(self):
        sys.dont_write_bytecode = True
        sys.path.insert(0, HERE)
        try:
            from gen_world import read_glyphs
        finally:
            sys.path.remove(HERE)
        good = "= i\n#\n.\n#\n#\n#\n#\n#\n"
        cases = [  # glyphs after a good "i" (lines 1 to 8), words the message must hold
            ("= j\n#\n#\n", [":9:", "'j'", "2 rows"]),
            ("= k\n#.\n#.\n##\n#\n#.\n#.\n#.\n", [":9:", "'k'", "different widths"]),
            ("= l\n#\n#\n#\n#\n#\nx\n#\n", [":9:", "'l'", "other than"]),
            ("= i\n#\n#\n#\n#\n#\n#\n#\n", [":9:", "'i' again", "line 1"]),
            ("= no\n#\n", [":9:", "one character"]),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "font.txt")
            with open(path, "w") as f:
                f.write("A note on top.\n\n" + good)
            self.assertEqual(read_glyphs(path), {"i": ["#", ".", "#", "#", "#", "#", "#"]})
            for extra, words in cases:
                with self.subTest(glyph=extra.split("\n")[0]):
                    with open(path, "w") as f:
                        f.write(good + extra)
                    with self.assertRaises(ValueError) as e:
                        read_glyphs(path)
                    for w in [path] + words:
                        self.assertIn(w, str(e.exception))


if __name__ == "__main__":
    unittest.main()
