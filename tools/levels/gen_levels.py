#!/usr/bin/env python3
"""The fourteen levels, each laid out in world units with tools/levels/levelkit.py.

Run from the repository root:

    python3 tools/levels/gen_levels.py          # every level
    python3 tools/levels/gen_levels.py 3 4      # only levels 3 and 4

It writes content/levels/GameN.tmj and the theme tilesets. A map may also be edited in
Tiled afterwards; then leave it out of the run here, or the edits are written over.
"""
import sys

from levelkit import Level, write_tilesets


def level1():
    """The desert. The first gun, soldiers one at a time, coins, two small pits."""
    L = Level(1, "desert", "Level1_Flag", limit=3)
    L.ground(-12, 40)
    L.ground(45, 82)
    L.ground(86, 160)
    L.platform(30, 2.5, 4)
    L.platform(56, 2.5, 5)
    L.platform(64, 4.5, 4)
    L.checkpoint(50)
    L.checkpoint(92)
    L.use_sections(42, 84)
    L.place("PistolPickup", 2, 0.8)
    L.coins(6, 1.2, 4)
    L.coins(30.5, 3.7, 3)
    L.marker(14)
    L.marker(28)
    L.place("Soldier", 22)
    L.coins(50, 1.2, 4)
    L.coins(56.5, 3.7, 4)
    L.place("Diamond", 66, 5.8)
    L.place("Heart", 75, 1.2)
    L.marker(52)
    L.marker(80)
    L.place("Soldier", 64)
    L.place("Soldier", 74)
    L.coins(96, 1.2, 5)
    L.marker(98)
    L.marker(118)
    L.place("Soldier", 106)
    L.place("Soldier", 114)
    L.coins(122, 1.2, 4)
    L.finish(flag_x=132)
    return L


def level2():
    """The second gun, mummies, and the walkers that can be stomped."""
    L = Level(2, "desert", "Level2_Flag", limit=3)
    L.ground(-12, 36)
    L.ground(41, 76)
    L.ground(80, 150)
    L.platform(18, 2.5, 4)
    L.platform(50, 2.5, 4)
    L.platform(57, 4.5, 4)
    L.checkpoint(46)
    L.checkpoint(85)
    L.use_sections(250, 350)
    L.place("PistolPickup", 1, 0.8)
    L.coins(4, 1.2, 3)
    L.coins(18.5, 3.7, 3)
    L.marker(10)
    L.marker(33)
    L.place("Scorpion", 16)
    L.place("Beetle", 26)
    L.place("RiflePickup", 48, 0.8)
    L.marker(47)
    L.marker(74)
    L.place("Mummy", 62)
    L.place("Heart", 66, 1.2)
    L.coins(50.5, 3.7, 3)
    L.place("Diamond", 59, 5.8)
    L.marker(88)
    L.marker(116)
    L.place("Soldier", 96)
    L.place("Beetle", 104)
    L.place("Mummy", 110)
    L.coins(120, 1.2, 4)
    L.finish(flag_x=128)
    return L


LEVELS = {1: level1, 2: level2}

if __name__ == "__main__":
    wanted = [int(a) for a in sys.argv[1:]] or sorted(LEVELS)
    for path in write_tilesets():
        print(path)
    for n in wanted:
        print(LEVELS[n]().write())
