#!/usr/bin/env python3
"""Builds the armed enemies' templates and animation controllers from the enemy art.

The soldier, the mummy and the vehicle each get a dynamic body that does not turn over,
one solid capsule to stand on the ground, and the muzzle child `Nozel`. The capsule is
also what shots and turn-around markers touch: both are trigger areas, so touching the
solid capsule reports the overlap, and a second, trigger collider on the enemy would
report every marker twice and turn the enemy straight back. Run from the repository root:

    python3 tools/content/gen_armed_enemies.py

It writes content/prefabs/{Soldier,Mummy,Vehicle}.json and
content/animations/enemies/{soldier,mummy,vehicle}.json. The numbers that decide how the
enemies play are collected at the top.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

PPU = 32  # pixels per world unit of the enemy art

# How they play. The walking setting is multiplied by the 0.02 s physics step, so
# 75 walks at 1.5 units a second. Health: the pistol takes 5, the rifle 10, a rocket 100.
SOLDIER = {"speed": 75.0, "health": 20.0}   # four pistol shots
MUMMY = {"speed": 50.0, "health": 30.0}     # a slow shamble that takes a little more
VEHICLE = {"speed": 60.0, "health": 150.0}  # two rockets, or fifteen rifle shots
GRAVITY_SCALE = 2.0

# Each enemy's code places its shot at a fixed offset from `Nozel` (heading +x shown):
# the soldier 1.65 ahead and 0.1 up, the mummy 3.9 ahead and 2.86 up, the vehicle 1.6
# ahead. So `Nozel` sits that far behind and below the point where the shot should be
# seen to leave: the gun's mouth, the mummy's cupped hands, the launcher's mouth. Those
# points are measured on the art (pixels from the frame's pivot, y up) below.
SHOT_OFFSETS = {"soldier": (1.65, 0.1), "mummy": (3.9, 2.86), "vehicle": (1.6, 0.0)}
MUZZLE_PX = {
    "soldier": (24.0, 36.0),  # soldier_fire: the rifle's mouth, 24 px ahead, 36 px up
    "mummy": (24.0, 40.0),    # mummy_blow: just in front of the hands
    "vehicle": (26.0, 46.0),  # vehicle_move: the launcher's mouth plus half a rocket
}


def nozel(name):
    mx, my = MUZZLE_PX[name]
    ox, oy = SHOT_OFFSETS[name]
    return [round(mx / PPU - ox, 4), round(my / PPU - oy, 4)]


def strip(sprite, frames, fps, loop=True):
    return {"loop": loop, "fps": fps,
            "tracks": [{"path": "", "property": "sprite", "frames": [f"enemies/{sprite}#{i}" for i in range(frames)]}]}


def still(sprite):
    return {"tracks": [{"path": "", "property": "sprite", "keys": [[0, f"enemies/{sprite}"]]}]}


def transition(a, b, *conditions):
    return {"from": a, "to": b, "conditions": list(conditions)}


WALKING = {"parameter": "speed", "greater": 0.5}
STANDING = {"parameter": "speed", "less": 0.5}
CLOSE = {"parameter": "close", "equals": True}
NOT_CLOSE = {"parameter": "close", "equals": False}
DEAD = {"parameter": "dead"}


def foot_controller(idle, walk, pose, dead):
    """Idle and walk by "speed", the firing pose while "close", and death, which the
    code asks for every step and which is never left."""
    return {
        "parameters": {"speed": "float", "close": "bool", "dead": "trigger"},
        "clips": {"idle": idle, "walk": walk, "pose": pose, "dead": dead},
        "layers": [{"name": "Base", "default": "idle",
                    "states": {s: {"clip": s} for s in ["idle", "walk", "pose", "dead"]},
                    "transitions": [
                        transition("any", "dead", DEAD),
                        transition("idle", "pose", CLOSE),
                        transition("walk", "pose", CLOSE),
                        transition("pose", "walk", NOT_CLOSE, WALKING),
                        transition("pose", "idle", NOT_CLOSE),
                        transition("idle", "walk", WALKING),
                        transition("walk", "idle", STANDING),
                    ]}],
    }


def vehicle_controller():
    """The vehicle has no firing pose: it idles, rolls, and becomes a wreck."""
    return {
        "parameters": {"speed": "float", "dead": "trigger"},
        "clips": {"idle": still("vehicle_move"), "roll": strip("vehicle_move", 4, 12), "wreck": still("vehicle_wreck")},
        "layers": [{"name": "Base", "default": "idle",
                    "states": {s: {"clip": s} for s in ["idle", "roll", "wreck"]},
                    "transitions": [
                        transition("any", "wreck", DEAD),
                        transition("idle", "roll", WALKING),
                        transition("roll", "idle", STANDING),
                    ]}],
    }


CONTROLLERS = {
    # The firing pose lasts 0.2 s of each weapon cycle: its frames fit into that.
    "soldier": foot_controller(strip("soldier_idle", 2, 3), strip("soldier_walk", 6, 10),
                               strip("soldier_fire", 2, 10, loop=False), strip("soldier_dead", 4, 10, loop=False)),
    "mummy": foot_controller(strip("mummy_idle", 2, 3), strip("mummy_walk", 6, 7),
                             strip("mummy_blow", 3, 15, loop=False), strip("mummy_dead", 4, 8, loop=False)),
    "vehicle": vehicle_controller(),
}


def enemy(name, script, play, shot, blast, capsule, mass, sprite, scale):
    """`scale`: the unmirrored art faces +x; the code starts every enemy with `fRight`
    false, which heads the foot enemies +x and the vehicle -x."""
    size, offset = capsule
    return {
        "name": name, "tag": "Enemy", "layer": "Enemy", "scale": scale,
        "components": [
            {"class": "RigidBody", "mass": mass, "gravityScale": GRAVITY_SCALE, "fixedRotation": True},
            # No friction: the code sets the walking speed, and tile seams do not catch.
            {"class": "CapsuleCollider", "size": size, "offset": offset, "friction": 0},
            {"class": script, "movementSpeed": play["speed"], "health": play["health"], "Nozel": "nozel",
             "BulletPrefab": shot, "explPrefb": blast},
            {"class": "SpriteRenderer", "sprite": f"enemies/{sprite}", "sortingLayer": "Characters"},
            {"class": "Animator", "controller": f"enemies/{name.lower()}"},
        ],
        "children": [{"id": "nozel", "name": "Nozel", "position": nozel(name.lower())}],
    }


PREFABS = [
    enemy("Soldier", "SdrScript", SOLDIER, "EnemyShot", "SmallExplosion", ([0.62, 1.7], [0, 0.85]), 1.0,
          "soldier_idle", [1, 1]),
    enemy("Mummy", "MomyScript", MUMMY, "Smoke", "SmallExplosion", ([0.62, 1.7], [0, 0.85]), 1.0,
          "mummy_idle", [1, 1]),
    # A long, low capsule over the hull; the heavy body is not shoved around by the hero.
    enemy("Vehicle", "Bmp5Script", VEHICLE, "EnemyRocket", "Explosion", ([3.4, 1.3], [0, 0.65]), 4.0,
          "vehicle_move", [-1, 1]),
]



def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    for p in PREFABS:
        write(os.path.join("prefabs", p["name"] + ".json"), p)
    for name, data in CONTROLLERS.items():
        write(os.path.join("animations", "enemies", name + ".json"), data)
    print("wrote", len(PREFABS), "templates and", len(CONTROLLERS), "animations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
