#!/usr/bin/env python3
"""Builds the interactive terrain and the backdrops of every level theme.

For each theme (desert, tomb, oasis, dusk) it writes, from the theme's existing art:

- Spring<Theme>: a spring the player bounces on (Spring); its animation squashes it
  when its trigger "dead" fires.
- Ledge<Theme>: a thin pass-through ledge (UpperGroundScript). The solid plank is the
  root; its child "Pass Zone" is the trigger area below and through the plank, whose
  top stays under the plank's top so that a player standing on it is outside the zone.
- MovingPlatform<Theme>: a deck gliding to the right and back (BMoving), carrying
  whatever stands on it.
- Lift<Theme>: a car going up and down (Platform). Platform takes only riders more than
  2.1 units above its origin, so the car's origin sits at the foot of its shaft, 2.35
  under its deck.
- Backdrop<Theme>: the three background layers: the sky locked to the view and fitted
  to the screen's shape (BackGroundScript, ScreenRatio), the far horizon following the
  camera's height (SkyBack), and the near hills, which follow it only between the
  heights 0 and 10 (JebelBack).

The platforms' paths move a child ("Deck", "Car") relative to the template's root, so a
scene places a platform anywhere and the path runs from there. Moving bodies are
kinematic and their animators run on physics steps (docs/animation-format.md). Run from
the repository root:

    python3 tools/content/gen_terrain.py

It writes content/prefabs/<Template>.json and content/animations/terrain/<name>.json.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

THEMES = ["desert", "tomb", "oasis", "dusk"]

# How the terrain plays. The player weighs 1 and a force acts for one 0.02 s step, so
# a push of 900 is 18 units a second up per contact point: about 6 units high.
SPRING_FORCE = 900.0
PLATFORM_RUN = 4.0        # units the moving platform travels sideways, out and back
PLATFORM_PERIOD = 5.0     # seconds for the round trip
LIFT_RISE = 4.0           # units the lift climbs
LIFT_PERIOD = 6.0
LIFT_FOOT = 2.35          # car origin below its deck; Platform wants riders above 2.1
LEDGE_WIDTH = 3.0
LEDGE_THICKNESS = 10 / 32  # the ledge art is 10 px tall
PASS_DEPTH = 2.6           # how far under the plank the pass zone reaches
PASS_TOP_BELOW = 0.25      # the zone's top under the plank's top
BACKDROP_WIDTH = 1200.0    # world units of horizon, centred on the backdrop's place: the longest level and a screen either side
SKY_SCALE_ON_RATIO = 0.7   # 16-unit sky at 0.7 x ratio covers a 10-unit-high view from 4:3 to 2:1

DECK = (3.0, 0.5)          # moving_platform art: 96 x 16 px


def title(theme):
    return theme.capitalize()


def sprite(theme, name):
    return f"theme_{theme}/{name}"


def spring_controller(theme):
    frames = [f"{sprite(theme, 'spring')}#{i}" for i in (1, 2, 3, 0)]
    return {
        "parameters": {"dead": "trigger"},
        "clips": {
            "rest": {"tracks": [{"path": "", "property": "sprite", "keys": [[0, sprite(theme, "spring") + "#0"]]}]},
            "bounce": {"fps": 16, "tracks": [{"path": "", "property": "sprite", "frames": frames}]},
        },
        "layers": [{"name": "Base", "default": "rest",
                    "states": {"rest": {"clip": "rest"}, "bounce": {"clip": "bounce"}},
                    "transitions": [
                        {"from": "any", "to": "bounce", "restart": True, "conditions": [{"parameter": "dead"}]},
                        {"from": "bounce", "to": "rest", "onClipEnd": True},
                    ]}],
    }


def path_controller(target, offsets, period):
    """A looping path of `target` through `offsets` (relative to the template's root),
    evenly spread over `period` seconds and back to the start."""
    step = period / len(offsets)
    keys = [[round(i * step, 4), list(p)] for i, p in enumerate(offsets)] + [[period, list(offsets[0])]]
    return {
        "clips": {"path": {"loop": True, "length": period,
                           "tracks": [{"path": target, "property": "position", "keys": keys}]}},
        "layers": [{"name": "Base", "default": "path", "states": {"path": {"clip": "path"}}}],
    }


# Pauses at both ends give the player time to step on and off.
SIDEWAYS = path_controller("Deck", [(0, 0), (0, 0), (PLATFORM_RUN, 0), (PLATFORM_RUN, 0)], PLATFORM_PERIOD)
UPDOWN = path_controller("Car", [(0, 0), (0, 0), (0, LIFT_RISE), (0, LIFT_RISE)], LIFT_PERIOD)


def spring(theme):
    return {"name": "Spring", "layer": "Ground", "components": [
        {"class": "BoxCollider", "size": [0.8, 0.55], "offset": [0, 0.275]},
        {"class": "SpriteRenderer", "sprite": sprite(theme, "spring"), "sortingLayer": "Ground"},
        {"class": "Animator", "controller": f"terrain/spring_{theme}"},
        {"class": "Spring", "yforce": SPRING_FORCE},
    ]}


def ledge(theme):
    zone_height = PASS_DEPTH
    zone_top = LEDGE_THICKNESS / 2 - PASS_TOP_BELOW
    return {
        "id": "ledge", "name": "Ledge", "tag": "Ground", "layer": "Ground",
        "components": [
            {"class": "BoxCollider", "size": [LEDGE_WIDTH, LEDGE_THICKNESS], "friction": 0.2},
            {"class": "SpriteRenderer", "sprite": sprite(theme, "ledge"), "sortingLayer": "Ground",
             "drawMode": "tiled", "size": [LEDGE_WIDTH, LEDGE_THICKNESS]},
        ],
        "children": [{
            "id": "zone", "name": "Pass Zone", "layer": "Marker",
            "components": [
                {"class": "BoxCollider", "isTrigger": True, "size": [LEDGE_WIDTH + 0.2, zone_height],
                 "offset": [0, round(zone_top - zone_height / 2, 4)]},
                {"class": "UpperGroundScript", "UpperGroundCollider": "ledge", "UpperGroundTrigger": "zone"},
            ],
        }],
    }


def deck_parts(offset_y=0.0):
    return [
        {"class": "RigidBody", "bodyType": "kinematic"},
        {"class": "BoxCollider", "size": list(DECK), "offset": [0, offset_y], "friction": 0.4},
    ]


def moving_platform(theme):
    return {
        "name": "Moving Platform",
        "components": [{"class": "Animator", "controller": "terrain/platform_sideways"}],
        "children": [{
            "name": "Deck", "tag": "Ground", "layer": "Ground",
            "components": deck_parts() + [
                {"class": "SpriteRenderer", "sprite": sprite(theme, "moving_platform"), "sortingLayer": "Ground"},
                {"class": "BMoving"},
            ],
        }],
    }


def lift(theme):
    return {
        "name": "Lift",
        "components": [{"class": "Animator", "controller": "terrain/lift_updown"}],
        "children": [{
            "name": "Car", "tag": "Ground", "layer": "Ground",
            "components": deck_parts(LIFT_FOOT) + [{"class": "Platform"}],
            "children": [{
                "name": "Car Deck", "position": [0, LIFT_FOOT],
                "components": [{"class": "SpriteRenderer", "sprite": sprite(theme, "moving_platform"),
                                "sortingLayer": "Ground"}],
            }],
        }],
    }


def backdrop(theme):
    # Layer objects sit 1.5 above the camera (the layers' rule); the art hangs below
    # them: the far horizon's foot 4 units under the view's centre, the near hills' at
    # the bottom of a 10-unit view. The art is 200 and 160 px tall.
    far_h, near_h = 200 / 32, 160 / 32
    def layer(name, cls, art, sorting, art_y, height, z):
        return {"name": name, "position": [0, 0, z], "components": [{"class": cls}], "children": [{
            "name": name + " Art", "position": [0, round(art_y, 4)],
            "components": [{"class": "SpriteRenderer", "sprite": sprite(theme, art), "sortingLayer": sorting,
                            "drawMode": "tiled", "size": [BACKDROP_WIDTH, height]}],
        }]}
    return {
        "name": "Backdrop",
        "children": [
            {"name": "Sky", "position": [0, 0, 30], "components": [
                {"class": "SpriteRenderer", "sprite": sprite(theme, "bg_sky"), "sortingLayer": "Sky"},
                {"class": "BackGroundScript"},
                {"class": "ScreenRatio", "scaleOnRatio": [SKY_SCALE_ON_RATIO, SKY_SCALE_ON_RATIO]},
            ]},
            layer("Far", "SkyBack", "bg_far", "Far", -4 + far_h / 2 - 1.5, far_h, 20),
            layer("Near", "JebelBack", "bg_near", "Near", -5 + near_h / 2 - 1.5, near_h, 10),
        ],
    }


def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    templates = {}
    animations = {"terrain/platform_sideways": SIDEWAYS, "terrain/lift_updown": UPDOWN}
    for theme in THEMES:
        t = title(theme)
        templates["Spring" + t] = spring(theme)
        templates["Ledge" + t] = ledge(theme)
        templates["MovingPlatform" + t] = moving_platform(theme)
        templates["Lift" + t] = lift(theme)
        templates["Backdrop" + t] = backdrop(theme)
        animations[f"terrain/spring_{theme}"] = spring_controller(theme)
    for name, data in templates.items():
        write(os.path.join("prefabs", name + ".json"), data)
    for name, data in animations.items():
        write(os.path.join("animations", name + ".json"), data)
    print("wrote", len(templates), "templates and", len(animations), "animations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
