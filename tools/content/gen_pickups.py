#!/usr/bin/env python3
"""Builds the coin, diamond and heart pickup templates and their animations.

Each pickup is a trigger circle on the "Pickup" layer, tagged with what it is: the
player reads the tag to count it or heal. Run from the repository root:

    python3 tools/content/gen_pickups.py

It writes content/prefabs/<Pickup>.json and content/animations/pickups/<name>.json.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

def frames(sprite, count):
    return [f"{sprite}#{i}" for i in range(count)]

def looping(sprite, count, fps):
    clip = {"loop": True, "fps": fps, "tracks": [{"path": "", "property": "sprite", "frames": frames(sprite, count)}]}
    return {"parameters": {}, "clips": {"play": clip},
            "layers": [{"name": "Base", "default": "play", "states": {"play": {"clip": "play"}}}]}

# The coin rests on its face and spins once, over its eight frames, each time its
# Coin_Script fires "rotate"; then it rests again.
COIN = {
    "parameters": {"rotate": "trigger"},
    "clips": {
        "idle": {"tracks": [{"path": "", "property": "sprite", "keys": [[0, "pickups/coin#0"]]}]},
        "spin": {"fps": 12, "tracks": [{"path": "", "property": "sprite", "frames": frames("pickups/coin", 8)}]},
    },
    "layers": [{"name": "Base", "default": "idle",
                "states": {"idle": {"clip": "idle"}, "spin": {"clip": "spin"}},
                "transitions": [
                    {"from": "idle", "to": "spin", "conditions": [{"parameter": "rotate"}]},
                    {"from": "spin", "to": "idle", "onClipEnd": True},
                ]}],
}

ANIMATIONS = {
    "pickups/coin": COIN,
    "pickups/diamond": looping("pickups/diamond", 4, 8),  # a sparkle running over the facets
    "pickups/heart": looping("pickups/heart", 2, 4),      # a slow beat
}

# name, tag, sprite, trigger radius (world units; the sprites are 20 px, 0.625 units), animation, script
PICKUPS = [
    ("Coin", "Coin", "pickups/coin", 0.3, "pickups/coin", "Coin_Script"),
    ("Diamond", "Diamond", "pickups/diamond", 0.3, "pickups/diamond", None),
    ("Heart", "SHeart", "pickups/heart", 0.3, "pickups/heart", None),
]

def pickup(name, tag, sprite, radius, anim, script):
    comps = [
        {"class": "CircleCollider", "radius": radius, "isTrigger": True},
        {"class": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Default"},
        {"class": "Animator", "controller": anim},
    ]
    if script:
        comps.append({"class": script})
    return {"name": name, "tag": tag, "layer": "Pickup", "components": comps}

def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    for p in PICKUPS:
        write(os.path.join("prefabs", p[0] + ".json"), pickup(*p))
    for name, data in ANIMATIONS.items():
        write(os.path.join("animations", name + ".json"), data)
    print("wrote", len(PICKUPS), "templates and", len(ANIMATIONS), "animations")
    return 0

if __name__ == "__main__":
    sys.exit(main())
