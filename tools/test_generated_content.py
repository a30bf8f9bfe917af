#!/usr/bin/env python3
"""The templates, animations, menu scenes and level maps under content/ are exactly what
their generators write: each generator runs into a temporary folder and every file it
writes must equal the committed one byte for byte. (The art and sound checks beside
their generators compare the pictures and sounds the same way, reusing their own runs.)

    python3 tools/test_generated_content.py
"""
import glob
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from repo import differences  # noqa: E402

GENERATORS = sorted(glob.glob(os.path.join(HERE, "content", "gen_*.py"))) + [
    os.path.join(HERE, "levels", "gen_levels.py")]


class CommittedContent(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = {}
        runs = []
        # all at once: each is a fraction of a second, mostly spent starting Python
        for gen in GENERATORS:
            out = os.path.join(cls.tmp.name, os.path.splitext(os.path.basename(gen))[0])
            cls.out[gen] = out
            runs.append((gen, subprocess.Popen([sys.executable, gen, "--out", out], stdout=subprocess.DEVNULL,
                                               stderr=subprocess.PIPE, text=True)))
        cls.failed = {gen: p.communicate()[1] for gen, p in runs if p.wait()}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_generator_reproduces_what_is_committed(self):
        for gen in GENERATORS:
            rel = os.path.relpath(gen, os.path.dirname(HERE))
            with self.subTest(generator=rel):
                self.assertNotIn(gen, self.failed, self.failed.get(gen))
                made = self.out[gen]
                written = sum(len(files) for _, _, files in os.walk(made))
                self.assertGreater(written, 0, "wrote nothing")
                self.assertEqual(differences(made), [], "content/ is not what it writes: run  python3 " + rel)


class Differences(unittest.TestCase):
    """The comparison every content check rests on."""

    def test_finds_changed_and_missing_files_but_not_extra_kept_ones(self):
        with tempfile.TemporaryDirectory() as tmp:
            made, kept = os.path.join(tmp, "made"), os.path.join(tmp, "kept")
            files = {  # name: (made, kept); None is no file
                "same.json": (b"{}\n", b"{}\n"),
                "a/changed.json": (b"[1]\n", b"[2]\n"),
                "a/b/only_made.png": (b"\x89PNG", None),
                "only_kept.json": (None, b"{}\n"),
                "longer.wav": (b"RIFF", b"RIFF\0"),
            }
            for name, versions in files.items():
                for root, data in zip((made, kept), versions):
                    if data is not None:
                        path = os.path.join(root, name)
                        os.makedirs(os.path.dirname(path), exist_ok=True)
                        with open(path, "wb") as f:
                            f.write(data)
            want = sorted(os.path.normpath(n) for n in ("a/changed.json", "a/b/only_made.png", "longer.wav"))
            self.assertEqual(differences(made, kept), want)


if __name__ == "__main__":
    unittest.main()
