#!/usr/bin/env python3
"""Checks that the level kit tells each level's flag exactly the settings its class has,
as the Tiled project under content/levels lists them.

    python3 tools/levels/test_levelkit.py
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelkit import Level  # noqa: E402

COMMON = ["healthcanvas", "canvas", "Player", "levelmngr"]
SECTIONS = ["firstposition", "secondposition", "half_1", "half_2", "half_3"]


def flag_settings(flag_class, sections=None, **finish):
    L = Level(3, "desert", flag_class, limit=3)
    L.ground(-12, 80)
    if sections:
        L.use_sections(*sections)
    L.finish(flag_x=60, **finish)
    for layer in L.map()["layers"]:
        for o in layer.get("objects", []):
            if o["type"] == "GoalFlag":
                props = {p["name"]: p["value"] for p in o["properties"]}
                assert props.pop("add") == flag_class
                return {k.split(".", 1)[1]: v for k, v in props.items()}
    raise AssertionError("no flag placed")


class FlagSettings(unittest.TestCase):
    def test_each_class_gets_the_settings_it_has(self):
        cases = [  # flag class, section bounds, finish() settings, expected setting names
            ("Level1_Flag", (20, 40), {}, COMMON + SECTIONS + ["lastposition"]),
            ("Level2_Flag", (20, 40), {}, COMMON + SECTIONS[2:] + ["lastposition"]),  # sections by name only
            ("Level5_Flag", None, {}, COMMON + ["lastposition"]),
            ("Flag7", None, {}, COMMON + ["lastposition"]),                 # no sections used: none set
            ("Flag13", None, {"firstposition": 5.0}, COMMON + ["firstposition"]),  # has no lastposition
        ]
        for cls, sections, finish, want in cases:
            with self.subTest(flag=cls):
                got = flag_settings(cls, sections, **finish)
                self.assertEqual(list(got), want)
                if sections:
                    self.assertEqual(got["half_2"], "half_2")
                    if "firstposition" in want:
                        self.assertEqual((got["firstposition"], got["secondposition"]), (20.0, 40.0))
                if "lastposition" in want:
                    self.assertEqual(got["lastposition"], 67.0, "the goal line, 7 past the flag")

    def test_what_a_class_cannot_take_is_refused_by_name(self):
        cases = [  # flag class, section bounds, finish() settings, words the message must hold
            ("Flag13", (20, 40), {}, ["level 3", "Flag13", "use_sections"]),
            ("Flag14", None, {"half_1": "half_1"}, ["level 3", "Flag14", "half_1"]),
            ("Level99_Flag", None, {}, ["mirage.tiled-project", "Level99_Flag", "--tiled-types"]),
        ]
        for cls, sections, finish, words in cases:
            with self.subTest(flag=cls):
                with self.assertRaises(ValueError) as e:
                    flag_settings(cls, sections, **finish)
                for w in words:
                    self.assertIn(w, str(e.exception))


if __name__ == "__main__":
    unittest.main()
