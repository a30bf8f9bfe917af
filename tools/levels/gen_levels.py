#!/usr/bin/env python3
"""The fourteen levels: each tools/levels/gameNN.py lays out level NN with levelkit.py.

Run from the repository root:

    python3 tools/levels/gen_levels.py          # every level
    python3 tools/levels/gen_levels.py 3 4      # only levels 3 and 4
    python3 tools/levels/gen_levels.py --out DIR  # into DIR/levels/ instead

It writes content/levels/GameN.tmj and the theme tilesets. A map may also be edited in
Tiled afterwards; then leave it out of the run here, or the edits are written over.
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402
from levelkit import write_tilesets  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def available():
    return sorted(int(f[4:6]) for f in os.listdir(HERE) if f.startswith("game") and f.endswith(".py"))


def main(argv=None):
    p = repo.parser(__doc__)
    p.add_argument("levels", nargs="*", type=int, help="level numbers (default: every level)")
    args = p.parse_args(argv)
    sys.path.insert(0, HERE)
    for path in write_tilesets(args.out):
        print(path)
    for n in args.levels or available():
        print(importlib.import_module(f"game{n:02d}").build().write(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
