#!/usr/bin/env python3
"""Builds the pieces every level places: its camera and the goal flag it ends at.

The flag waits at the foot of its pole; when the player touches the pole's trigger the
level's flag class sets "EndLevel1" and the flag climbs to the top over eight frames and
stays there. The level adds its own flag class (Level1_Flag, Level2_Flag, ...) to the
placement, since the class differs per level. Run from the repository root:

    python3 tools/content/gen_level_pieces.py

It writes content/prefabs/GoalFlag.json, content/prefabs/LevelCamera.json and
content/animations/levels/goal_flag.json.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

SPRITE = "pickups/goal_flag"
FRAMES = 8

ANIMATION = {
    "parameters": {"EndLevel1": "bool"},
    "clips": {
        "down": {"tracks": [{"path": "", "property": "sprite", "keys": [[0, f"{SPRITE}#0"]]}]},
        # Held on the last frame: the flag stays up until the result screen loads.
        "raise": {"fps": 12, "tracks": [{"path": "", "property": "sprite",
                                         "frames": [f"{SPRITE}#{i}" for i in range(FRAMES)]}]},
    },
    "layers": [{"name": "Base", "default": "down",
                "states": {"down": {"clip": "down"}, "up": {"clip": "raise"}},
                "transitions": [
                    {"from": "down", "to": "up", "conditions": [{"parameter": "EndLevel1", "equals": True}]},
                    {"from": "up", "to": "down", "conditions": [{"parameter": "EndLevel1", "equals": False}]},
                ]}],
}

# The pole is about 3.5 units tall; the trigger covers it from the ground up, so a
# jumping player touches it too.
PREFAB = {
    "name": "Goal Flag",
    "layer": "Marker",
    "components": [
        {"class": "SpriteRenderer", "sprite": f"{SPRITE}#0", "sortingLayer": "Default"},
        {"class": "Animator", "controller": "levels/goal_flag"},
        {"class": "BoxCollider", "size": [1, 6], "offset": [0.5, 3], "isTrigger": True},
    ],
}

# The camera shows ten units from bottom to top and follows the player; a level gives it
# the bounds of its aim and the colour behind its backdrop.
CAMERA = {
    "name": "Main Camera",
    "position": [0, 3, -10],
    "components": [
        {"class": "Camera", "viewHeight": 10, "backgroundColor": [0.55, 0.76, 0.88, 1]},
        {"class": "CameraFollow", "xMin": -6, "xMax": 100, "yMin": 3, "yMax": 12},
    ],
}


def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    print(write("animations/levels/goal_flag.json", ANIMATION))
    print(write("prefabs/GoalFlag.json", PREFAB))
    print(write("prefabs/LevelCamera.json", CAMERA))
    return 0


if __name__ == "__main__":
    sys.exit(main())
