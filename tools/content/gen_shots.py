#!/usr/bin/env python3
"""Builds the shot and explosion templates and their little animations.

Every shot is a trigger circle on a weightless body, tagged with what it is: its
targets read the tag to decide the damage. Run from the repository root:

    python3 tools/content/gen_shots.py

It writes content/prefabs/<Shot>.json and content/animations/fx/<name>.json.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

# name, class, tag, speed (units per second), sprite, radius, animation (or None), extra settings
SHOTS = [
    # The player's shots are fast enough to feel punchy but still seen leaving the gun.
    # Generous hit circles: a shot that grazes a small walker still counts.
    ("PistolShot", "BulletScript", "Bullet1", 18.0, "shots/bullet", 0.25, None, {}),
    ("RifleShot", "Bullet", "Bullet2", 22.0, "shots/bullet2", 0.25, None, {}),
    ("PlayerRocket", "RPGGranaid", "RPG", 12.0, "shots/rocket", 0.18, "fx/rocket", {"explPrefb": "Explosion"}),
    # Enemy shots are slower, so a player who watches can jump them.
    ("EnemyShot", "BulletScript", "EBullet1", 9.0, "shots/enemy_bullet", 0.12, None, {}),
    ("EnemyRocket", "ErpgScript", "ERPG", 7.0, "shots/enemy_rocket", 0.18, "fx/enemy_rocket", {"explPrefb": "Explosion"}),
    ("Smoke", "SmockScript", "Smock", 3.0, "shots/smoke", 0.45, "fx/smoke", {}),
]

def strip_clip(sprite, frames, fps, loop=True):
    return {"loop": loop, "fps": fps,
            "tracks": [{"path": "", "property": "sprite", "frames": [f"{sprite}#{i}" for i in range(frames)]}]}

def single_state(clip):
    return {"parameters": {}, "clips": {"play": clip},
            "layers": [{"name": "Base", "default": "play", "states": {"play": {"clip": "play"}}}]}

ANIMATIONS = {
    "fx/rocket": single_state(strip_clip("shots/rocket", 3, 16)),
    "fx/enemy_rocket": single_state(strip_clip("shots/enemy_rocket", 3, 16)),
    # The smoke billows out over its eight frames and ends itself on the last one.
    "fx/smoke": single_state({**strip_clip("shots/smoke", 8, 8, loop=False),
                              "events": [{"time": 1.0, "call": "SmockScript.Destroy"}]}),
    "fx/explosion": single_state(strip_clip("effects/explosion", 8, 10, loop=False)),
    "fx/small_explosion": single_state(strip_clip("effects/small_explosion", 6, 10, loop=False)),
}

def shot(name, cls, tag, speed, sprite, radius, anim, extra):
    comps = [
        {"class": "RigidBody", "gravityScale": 0, "fixedRotation": True, "continuous": True, "mass": 0.1},
        {"class": "CircleCollider", "radius": radius, "isTrigger": True},
        {"class": cls, "speed": speed, **extra},
        {"class": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Shots"},
    ]
    if anim:
        comps.append({"class": "Animator", "controller": anim})
    return {"name": name, "tag": tag, "layer": "Shot", "components": comps}

def explosion(name, anim, sprite):
    return {"name": name, "tag": "Untagged", "layer": "Default", "components": [
        {"class": "Explosion"},
        {"class": "SpriteRenderer", "sprite": sprite, "sortingLayer": "Effects"},
        {"class": "Animator", "controller": anim},
    ]}

def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    for s in SHOTS:
        write(os.path.join("prefabs", s[0] + ".json"), shot(*s))
    write(os.path.join("prefabs", "Explosion.json"), explosion("Explosion", "fx/explosion", "effects/explosion"))
    write(os.path.join("prefabs", "SmallExplosion.json"),
          explosion("SmallExplosion", "fx/small_explosion", "effects/small_explosion"))
    for name, data in ANIMATIONS.items():
        write(os.path.join("animations", name + ".json"), data)
    print("wrote", len(SHOTS) + 2, "templates and", len(ANIMATIONS), "animations")
    return 0

if __name__ == "__main__":
    sys.exit(main())
