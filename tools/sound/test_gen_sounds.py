#!/usr/bin/env python3
"""Checks of the sound generator: runs it into temporary folders, reads back what it wrote
and compares it with content/sounds and content/music.

    python3 tools/sound/test_gen_sounds.py
"""

import array
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "gen_sounds.py")
sys.path.insert(0, os.path.dirname(HERE))
from repo import CONTENT, differences  # noqa: E402
RATE = 44100
FULL_SCALE = 32768.0

CLIPS = ["A_%02d" % i for i in range(1, 22)]

# Clips whose length matters to the game, with the range they must stay in; every other
# clip only has to be between 0.05 and 2.5 s.
LENGTHS = {
    "A_04": (0.04, 0.08),   # repeated every frame during the score count-up
    "A_08": (1.5, 2.5),     # level-won fanfare
    "A_10": (0.08, 0.2),    # the soldier shoots with it too, often
    "A_12": (0.12, 0.25),   # jump
    "A_14": (1.2, 1.8),     # death phrase
    "A_15": (0.05, 0.1),    # button click
}

TRACKS = {"MenuTheme": 77.0, "LevelTheme": 30.6}
MAX_TRACK_BYTES = 700 * 1024


def run_generator(out, *extra):
    subprocess.run([sys.executable, GENERATOR, "--out", out, "--quiet"] + list(extra),
                   check=True)


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
        frames = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        frames.byteswap()
    return params, frames


def db(value):
    return 20.0 * math.log10(max(value, 1e-12))


def ogg_pages(data):
    """(header flags, granule position, payload) of every page of an Ogg stream."""
    pos = 0
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            raise ValueError("broken Ogg page at byte %d" % pos)
        flags = data[pos + 5]
        granule = struct.unpack_from("<q", data, pos + 6)[0]
        count = data[pos + 26]
        table = data[pos + 27:pos + 27 + count]
        start = pos + 27 + count
        end = start + sum(table)
        yield flags, granule, data[start:end]
        pos = end


class SoundClips(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.first = os.path.join(cls.tmp, "first")
        cls.second = os.path.join(cls.tmp, "second")
        run_generator(cls.first, "--only", "sfx")
        run_generator(cls.second, "--only", "sfx")
        cls.clips = {name: read_wav(cls.path(cls.first, name)) for name in CLIPS}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    @staticmethod
    def path(root, name):
        return os.path.join(root, "sounds", name + ".wav")

    def test_exactly_the_game_clips_are_written(self):
        written = sorted(os.listdir(os.path.join(self.first, "sounds")))
        self.assertEqual(written, [name + ".wav" for name in CLIPS])

    def test_format_is_16_bit_mono_44100(self):
        for name, (params, _) in self.clips.items():
            with self.subTest(clip=name):
                self.assertEqual(params, (1, 2, RATE, "NONE"))

    def test_lengths(self):
        for name, (_, frames) in self.clips.items():
            low, high = LENGTHS.get(name, (0.05, 2.5))
            with self.subTest(clip=name):
                self.assertGreaterEqual(len(frames) / RATE, low - 1e-9)
                self.assertLessEqual(len(frames) / RATE, high + 1e-9)

    def test_levels(self):
        for name, (_, frames) in self.clips.items():
            peak = max(abs(x) for x in frames) / FULL_SCALE
            rms = math.sqrt(sum(x * x for x in frames) / len(frames)) / FULL_SCALE
            with self.subTest(clip=name):
                self.assertLess(peak, 1.0)                    # never touches full scale
                self.assertAlmostEqual(db(peak), -3.0, delta=1.0)
                self.assertGreater(db(rms), -40.0)            # not silent

    def test_no_dc_offset_and_silent_ends(self):
        for name, (_, frames) in self.clips.items():
            mean = sum(frames) / len(frames) / FULL_SCALE
            with self.subTest(clip=name):
                self.assertLess(abs(mean), 0.005)
                # Faded ends, so starting or stopping a clip never clicks: it rises from
                # zero over at least a millisecond and has died away before its end.
                self.assertEqual((frames[0], frames[-1]), (0, 0))
                self.assertLess(max(abs(x) for x in frames[:4]) / FULL_SCALE, 0.05)
                self.assertLess(max(abs(x) for x in frames[-RATE // 1000:]) / FULL_SCALE, 0.05)

    def test_content_holds_exactly_these_clips(self):
        self.assertEqual(differences(os.path.join(self.first, "sounds"), os.path.join(CONTENT, "sounds")), [],
                         "content/sounds differs: run  python3 tools/sound/gen_sounds.py --only sfx")

    def test_two_runs_give_identical_bytes(self):
        for name in CLIPS:
            with self.subTest(clip=name):
                with open(self.path(self.first, name), "rb") as a, \
                        open(self.path(self.second, name), "rb") as b:
                    self.assertEqual(a.read(), b.read())


@unittest.skipUnless(shutil.which("oggenc"), "oggenc (vorbis-tools) is not installed")
class MusicTracks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.wavs = os.path.join(cls.tmp, "wav")
        run_generator(cls.tmp, "--only", "music", "--music-wav", cls.wavs)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_ogg_files_have_the_exact_length_and_fit_the_budget(self):
        for name, seconds in TRACKS.items():
            path = os.path.join(self.tmp, "music", name + ".ogg")
            with self.subTest(track=name):
                with open(path, "rb") as f:
                    pages = list(ogg_pages(f.read()))
                ident = pages[0][2]
                self.assertEqual(ident[:7], b"\x01vorbis")
                channels, rate = struct.unpack_from("<BI", ident, 11)
                self.assertIn(channels, (1, 2))
                self.assertEqual(rate, RATE)
                flags, granule, _ = pages[-1]
                self.assertTrue(flags & 4, "last page is not marked end of stream")
                # The game restarts the track after exactly this long.
                self.assertEqual(granule, int(round(seconds * RATE)))
                self.assertLess(os.path.getsize(path), MAX_TRACK_BYTES)

    def test_content_holds_exactly_these_tracks(self):
        self.assertEqual(differences(os.path.join(self.tmp, "music"), os.path.join(CONTENT, "music")), [],
                         "content/music differs: run  python3 tools/sound/gen_sounds.py --only music")

    def test_tracks_start_and_end_in_silence_so_the_restart_is_clean(self):
        for name, seconds in TRACKS.items():
            (channels, _, rate, _), frames = read_wav(os.path.join(self.wavs, name + ".wav"))
            with self.subTest(track=name):
                self.assertEqual(rate, RATE)
                self.assertEqual(len(frames) // channels, int(round(seconds * RATE)))
                level = math.sqrt(sum(x * x for x in frames) / len(frames)) / FULL_SCALE
                self.assertGreater(db(level), -24.0)          # a real mix, not a whisper
                self.assertLess(max(abs(x) for x in frames) / FULL_SCALE, 1.0)
                tail = frames[-channels * RATE // 100:]      # last 10 ms
                self.assertLess(db(max(abs(x) for x in tail) / FULL_SCALE), -50.0)
                self.assertEqual(frames[:channels], array.array("h", [0] * channels))
                # The last second is the fade: well below the body of the track.
                last = frames[-channels * RATE:]
                last_rms = math.sqrt(sum(x * x for x in last) / len(last)) / FULL_SCALE
                self.assertLess(db(last_rms), db(level) - 6.0)


if __name__ == "__main__":
    unittest.main()
