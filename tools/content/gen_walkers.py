#!/usr/bin/env python3
"""Builds the two walking enemies' templates and their animation controllers.

The scorpion (tag "gogo", GogoScripte) and the beetle (tag "soso", SosoScript) walk
their platform without pause and hurt the player by touch. Each has one solid box on a
dynamic body: the player meets it as a contact, while the player's shots (trigger
circles) and the turn-around markers meet it as sensor events. The pivot of the art is
at the feet, so the box stands on the object's origin. Run from the repository root:

    python3 tools/content/gen_walkers.py

It writes content/prefabs/<Walker>.json and content/animations/enemies/<walker>.json.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

STEP = 0.02            # the physics step (content/runtime.json)
WALK_SPEED = 1.2       # units per second: slow enough to be jumped or shot in time
# The walkers scale their speed setting by the step length.
MOVEMENT_SPEED = round(WALK_SPEED / STEP, 3)
# The beetle's death hop is a force of 320 for one step: 3.2 units a second up at this
# mass, a pop of about half a unit.
MASS = 2.0
HEALTH = 20.0          # two rifle shots or four pistol shots; 20 also gives the beetle its hop
DEAD_SECONDS = 6.0     # removal on the 300th step after death
FADE = 1.0             # the dead body fades out over the last second

# name, tag, class, controller, box size (over 0.34 tall: a player standing on top is
# high enough above the walker to count as landing on it)
WALKERS = [
    # The box stands a little above the drawing so the player's shots, which leave his
    # gun at about waist height, hit a walker in front of him.
    ("Scorpion", "gogo", "GogoScripte", "enemies/scorpion", (1.0, 0.8)),
    ("Beetle", "soso", "SosoScript", "enemies/beetle", (0.85, 0.8)),
]


def walker(name, tag, cls, controller, box):
    w, h = box
    return {"name": name, "tag": tag, "layer": "Enemy", "components": [
        {"class": "RigidBody", "mass": MASS, "fixedRotation": True},
        {"class": "BoxCollider", "size": [w, h], "offset": [0, h / 2]},
        {"class": cls, "movementSpeed": MOVEMENT_SPEED, "health": HEALTH, "explPrefb": "SmallExplosion"},
        {"class": "SpriteRenderer", "sprite": controller + "_walk", "sortingLayer": "Characters"},
        {"class": "Animator", "controller": controller},
    ]}


def sprite_track(keys):
    return {"path": "", "property": "sprite", "keys": keys}


def walk_clip(sprite):
    return {"loop": True, "fps": 10,
            "tracks": [{"path": "", "property": "sprite", "frames": [f"{sprite}#{i}" for i in range(4)]}]}


def dead_clip(sprite):
    return {"length": DEAD_SECONDS, "tracks": [
        sprite_track([[0, sprite]]),
        {"path": "", "property": "alpha", "keys": [[0, 1], [DEAD_SECONDS - FADE, 1], [DEAD_SECONDS, 0]]},
    ]}


def scorpion():
    return {
        "parameters": {"dead": "trigger"},
        "clips": {"walk": walk_clip("enemies/scorpion_walk"), "dead": dead_clip("enemies/scorpion_dead")},
        "layers": [{"name": "Base", "default": "walk",
                    "states": {"walk": {"clip": "walk"}, "dead": {"clip": "dead"}},
                    "transitions": [{"from": "walk", "to": "dead", "conditions": [{"parameter": "dead"}]}]}],
    }


def beetle():
    # The hop: legs out as it leaves the ground, then over on its back for the rest of
    # the flight (about 0.6 s), then lying dead.
    jump = "enemies/beetle_jumpdead"
    return {
        "parameters": {"dead": "trigger", "jumpdead": "bool"},
        "clips": {
            "walk": walk_clip("enemies/beetle_walk"),
            "jumpdead": {"length": 0.6, "tracks": [sprite_track([[0, jump + "#0"], [0.15, jump + "#1"]])]},
            "dead": dead_clip("enemies/beetle_dead"),
        },
        "layers": [{"name": "Base", "default": "walk",
                    "states": {"walk": {"clip": "walk"}, "jumpdead": {"clip": "jumpdead"}, "dead": {"clip": "dead"}},
                    "transitions": [
                        {"from": "walk", "to": "jumpdead",
                         "conditions": [{"parameter": "dead"}, {"parameter": "jumpdead", "equals": True}]},
                        {"from": "walk", "to": "dead", "conditions": [{"parameter": "dead"}]},
                        {"from": "jumpdead", "to": "dead", "onClipEnd": True},
                    ]}],
    }



def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    for w in WALKERS:
        write(os.path.join("prefabs", w[0] + ".json"), walker(*w))
    write(os.path.join("animations", "enemies", "scorpion.json"), scorpion())
    write(os.path.join("animations", "enemies", "beetle.json"), beetle())
    print("wrote", len(WALKERS), "templates and 2 animations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
