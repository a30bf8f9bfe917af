#!/usr/bin/env python3
"""The fourteen levels: each tools/levels/gameNN.py lays out level NN with levelkit.py.

Run from the repository root:

    python3 tools/levels/gen_levels.py          # every level
    python3 tools/levels/gen_levels.py 3 4      # only levels 3 and 4

It writes content/levels/GameN.tmj and the theme tilesets. A map may also be edited in
Tiled afterwards; then leave it out of the run here, or the edits are written over.
"""
import importlib
import os
import sys

from levelkit import write_tilesets

HERE = os.path.dirname(os.path.abspath(__file__))


def available():
    return sorted(int(f[4:6]) for f in os.listdir(HERE) if f.startswith("game") and f.endswith(".py"))


if __name__ == "__main__":
    sys.path.insert(0, HERE)
    wanted = [int(a) for a in sys.argv[1:]] or available()
    for path in write_tilesets():
        print(path)
    for n in wanted:
        print(importlib.import_module(f"game{n:02d}").build().write())
