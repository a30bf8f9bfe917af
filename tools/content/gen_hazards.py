#!/usr/bin/env python3
"""Builds the hazards' templates and their animation controllers.

- Missile: flies in toward -x (MissileScripte), with its flame as a child and the
  explosion of the shots. A trigger box on a weightless body: the player and the player's
  shots meet it as sensor events, and it never pushes anyone.
- WalkingBomb: a beetle-like walker (SosoScript, tag "soso" so the player's stomp and
  side bump treat it as a walker) that also carries the fuse (Explosy).
- SoldierTurret and MirrorTurret: wall guns whose own animation fires them, the first
  along the heading of a soldier (EnemyAtak), the second where the player faces (Attack).
- FireUrn and its FireBurst: an urn that belches a burst of fire above itself at a rate
  counted in frames (SewegeEnemie).

The vehicle barrier (Bmp_Stops) names a vehicle of its own scene, so it has no template.
Run from the repository root:

    python3 tools/content/gen_hazards.py

It writes content/prefabs/<Hazard>.json and content/animations/hazards/<name>.json.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

PPU = 32  # pixels per world unit of the art

# --- the missile ---
# The player's capsule is 0.31 wide either side of his centre. A missile bursts only when
# its centre is more than 0.97 and less than 1.5 units on his +x side as the two meet, so
# its trigger reaches 0.95 ahead of its centre: the overlap starts at about 1.26, less
# what both covered in the last step (at most 0.25 with him running at it).
MISSILE_SPEED = 6.0       # slower than the player: he can turn and shoot it
MISSILE_BOX = (1.9, 0.45)
MISSILE_PX = (52, 2)      # the missile sheet's width and its nozzle's back, from the left
FLAME_PX = (28, 25)       # a flame frame's width and where its root sits, from the left


def flame_position():
    """The flame's root at the nozzle (the art points +x; the launcher turns it round)."""
    tail = (MISSILE_PX[1] - MISSILE_PX[0] / 2) / PPU
    root_from_centre = (FLAME_PX[1] - FLAME_PX[0] / 2) / PPU
    return [round(tail - root_from_centre, 3), 0]


def missile():
    w, h = MISSILE_BOX
    return {"name": "Missile", "tag": "Untagged", "layer": "Shot", "components": [
        {"class": "RigidBody", "gravityScale": 0, "fixedRotation": True, "mass": 0.5},
        {"class": "BoxCollider", "size": [w, h], "isTrigger": True},
        {"class": "MissileScripte", "speed": MISSILE_SPEED, "explPrefb": "Explosion", "flame": "flame"},
        {"class": "SpriteRenderer", "sprite": "shots/missile", "sortingLayer": "Shots"},
    ], "children": [
        {"id": "flame", "name": "Flame", "position": flame_position(), "components": [
            {"class": "SpriteRenderer", "sprite": "shots/missile_flame", "sortingLayer": "Shots"},
            {"class": "Animator", "controller": "hazards/missile_flame"},
        ]},
    ]}


# --- the walking bomb ---
STEP = 0.02
BOMB_WALK = 1.0           # units per second; SosoScript scales its setting by the step
BOMB_HEALTH = 10.0        # one rifle shot or two pistol shots (not 20: no death hop)
BOMB_MASS = 2.0           # the fuse's hop force of 320 lifts it about half a unit
BOMB_BOX = (0.8, 1.0)     # over the art's feet; a player on top is 1 above: a stomp
DEAD_SECONDS = 6.0        # a stomped bomb lies until the walker removes it
FADE = 1.0


def walking_bomb():
    w, h = BOMB_BOX
    return {"name": "WalkingBomb", "tag": "soso", "layer": "Enemy", "components": [
        {"class": "RigidBody", "mass": BOMB_MASS, "fixedRotation": True},
        {"class": "BoxCollider", "size": [w, h], "offset": [0, h / 2]},
        {"class": "SosoScript", "movementSpeed": round(BOMB_WALK / STEP, 3), "health": BOMB_HEALTH,
         "explPrefb": "SmallExplosion"},
        {"class": "Explosy", "explPrefb": "Explosion"},
        {"class": "SpriteRenderer", "sprite": "enemies/bomb_walk", "sortingLayer": "Characters"},
        {"class": "Animator", "controller": "hazards/bomb"},
    ]}


# --- the wall guns ---
TURRET_MUZZLE_PX = (38, 0)  # the barrel's mouth from the wall plate (the pivot), y up
TURRET_CYCLE = 1.5          # seconds from shot to shot
TURRET_KICK = 1.0           # the shot, as the barrel kicks back


def turret(name, cls, controller):
    mx, my = TURRET_MUZZLE_PX
    return {"name": name, "tag": "Untagged", "layer": "Default", "components": [
        {"class": cls, "bulletPrefab": "EnemyShot", "Nozel": "nozel"},
        {"class": "SpriteRenderer", "sprite": "enemies/turret", "sortingLayer": "Characters"},
        {"class": "Animator", "controller": controller},
    ], "children": [{"id": "nozel", "name": "Nozel", "position": [round(mx / PPU, 4), round(my / PPU, 4)]}]}


# --- the fire urn ---
URN_WAITING = 6.0           # 61 frames from burst to burst: about a second at 60 fps
BURST_RADIUS = 0.45


def fire_urn():
    return {"name": "FireUrn", "tag": "Untagged", "layer": "Default", "components": [
        {"class": "SewegeEnemie", "explPrefb": "FireBurst", "waiting": URN_WAITING},
        {"class": "SpriteRenderer", "sprite": "theme_tomb/decor_urn", "sortingLayer": "Characters"},
    ]}


def fire_burst():
    """Tagged "fire": it hurts the player who stands in it. A fixed trigger that the
    explosion effect's clock removes."""
    return {"name": "FireBurst", "tag": "fire", "layer": "Shot", "components": [
        {"class": "CircleCollider", "radius": BURST_RADIUS, "isTrigger": True},
        {"class": "Explosion"},
        {"class": "SpriteRenderer", "sprite": "effects/small_explosion", "sortingLayer": "Effects"},
        {"class": "Animator", "controller": "fx/small_explosion"},
    ]}


# --- animations ---

def strip(sprite, frames, fps, loop=True):
    return {"loop": loop, "fps": fps,
            "tracks": [{"path": "", "property": "sprite", "frames": [f"{sprite}#{i}" for i in range(frames)]}]}


def single_state(clip):
    return {"parameters": {}, "clips": {"play": clip},
            "layers": [{"name": "Base", "default": "play", "states": {"play": {"clip": "play"}}}]}


def bomb():
    """Walking, then armed ("kill": lit fuse for the one step before it goes off), or
    dead ("dead" every step once its walker is dead) and fading out."""
    dead = {"length": DEAD_SECONDS, "tracks": [
        {"path": "", "property": "sprite", "keys": [[0, "enemies/bomb_walk#0"]]},
        {"path": "", "property": "alpha", "keys": [[0, 1], [DEAD_SECONDS - FADE, 1], [DEAD_SECONDS, 0]]},
    ]}
    return {
        "parameters": {"kill": "bool", "dead": "trigger"},
        "clips": {"walk": strip("enemies/bomb_walk", 4, 10), "armed": strip("enemies/bomb_armed", 2, 8),
                  "dead": dead},
        "layers": [{"name": "Base", "default": "walk",
                    "states": {"walk": {"clip": "walk"}, "armed": {"clip": "armed"}, "dead": {"clip": "dead"}},
                    "transitions": [
                        {"from": "walk", "to": "dead", "conditions": [{"parameter": "dead"}]},
                        {"from": "walk", "to": "armed", "conditions": [{"parameter": "kill", "equals": True}]},
                    ]}],
    }


def turret_clip(cls):
    """Still, then the kick: the flash frame, two frames of the barrel running out, and
    the shot on the flash."""
    keys = [[0, "enemies/turret#0"], [TURRET_KICK, "enemies/turret#1"], [TURRET_KICK + 0.1, "enemies/turret#2"],
            [TURRET_KICK + 0.2, "enemies/turret#3"], [TURRET_KICK + 0.3, "enemies/turret#0"]]
    return single_state({"loop": True, "length": TURRET_CYCLE,
                         "tracks": [{"path": "", "property": "sprite", "keys": keys}],
                         "events": [{"time": TURRET_KICK, "call": f"{cls}.BulletFire"}]})


ANIMATIONS = {
    "hazards/missile_flame": single_state(strip("shots/missile_flame", 4, 16)),
    "hazards/bomb": bomb(),
    "hazards/soldier_turret": turret_clip("EnemyAtak"),
    "hazards/mirror_turret": turret_clip("Attack"),
}

PREFABS = [
    missile(),
    walking_bomb(),
    turret("SoldierTurret", "EnemyAtak", "hazards/soldier_turret"),
    turret("MirrorTurret", "Attack", "hazards/mirror_turret"),
    fire_urn(),
    fire_burst(),
]


def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    for p in PREFABS:
        write(os.path.join("prefabs", p["name"] + ".json"), p)
    for name, data in ANIMATIONS.items():
        write(os.path.join("animations", name + ".json"), data)
    print("wrote", len(PREFABS), "templates and", len(ANIMATIONS), "animations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
