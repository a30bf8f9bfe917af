#!/usr/bin/env python3
"""Builds the player template and the hero's animation controller from the hero rig.

The hero is sixteen sprite pieces (content/sprites/hero/rig.json says where each joint
sits); this script nests them as children of the player object, gives the player its
body, colliders, probes and muzzle, and writes the controller that animates the pieces:
run, jump, fall and death on the base layer, the three weapons on layers 1 to 3 and the
hurt look on layer 4. Run from the repository root:

    python3 tools/content/gen_player.py

It writes content/prefabs/Player.json and content/animations/hero.json. The numbers that
decide how the hero plays are collected at the top.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

# How the hero plays. Gravity is 9.81 in the world; the hero falls 2.6 times as hard,
# which keeps jumps short and snappy. A jump is one step of force: dv = F / m * 0.02 s.
MASS = 1.0
GRAVITY_SCALE = 2.6
JUMP_FORCE = 620.0     # about 12.4 units per second up: a 2.9-unit jump with the jump control
MOVE_SPEED = 6.5       # units per second
GROUND_RADIUS = 0.12
START_HEALTH = 100.0
FIRE_GAP = 0.8         # seconds between rockets
ROCKETS = 0

def load_rig():
    with open(os.path.join(repo.CONTENT, "sprites", "hero", "rig.json")) as f:
        return json.load(f)

def piece_objects(rig):
    """Nested child objects for the pieces and weapons, keyed by piece name."""
    entries = rig["pieces"] + rig["weapons"]
    objects = {}
    for e in entries:
        obj = {"id": e["name"], "name": e["name"], "position": e["position"],
               "components": [{"class": "SpriteRenderer", "sprite": e["sprite"], "sortingLayer": "Characters",
                               "order": int(round(e["order"] * 2))}]}
        if e["rotation"]:
            obj["rotation"] = e["rotation"]
        if e in rig["weapons"]:
            obj["components"][0]["visible"] = False
        objects[e["name"]] = obj
    roots = []
    for e in entries:
        parent = e["parent"]
        if parent is None:
            roots.append(objects[e["name"]])
        else:
            objects[parent].setdefault("children", []).append(objects[e["name"]])
    return roots, [e["name"] for e in rig["pieces"]]

def paths(rig):
    """Path from the player object to every piece, for animation tracks."""
    parent = {e["name"]: e["parent"] for e in rig["pieces"] + rig["weapons"]}
    out = {}
    for name in parent:
        chain, n = [], name
        while n is not None:
            chain.append(n)
            n = parent[n]
        out[name] = "/".join(reversed(chain))
    return out

def player_prefab(rig):
    roots, names = piece_objects(rig)
    return {
        "name": "PlayerObject", "tag": "Player", "layer": "Player",
        "components": [
            {"class": "RigidBody", "mass": MASS, "gravityScale": GRAVITY_SCALE, "fixedRotation": True},
            # A capsule slides over tile seams; its foot is the object's origin.
            {"class": "CapsuleCollider", "size": [0.62, 1.7], "offset": [0, 0.85], "friction": 0},
            {"class": "PlayerScript", "movementSpeed": MOVE_SPEED, "jumpForce": JUMP_FORCE, "healt": START_HEALTH,
             "groundRaduis": GROUND_RADIUS, "whatIsGrounded": ["Ground"], "fireGape": FIRE_GAP, "rpgNumber": ROCKETS,
             "sprites": names, "groundPoints": ["foot_probe_back", "foot_probe_front"], "RPGNozel": "muzzle",
             "RpgInHand": "rocket_in_hand", "BulletPrefab1": "PistolShot", "BulletPrefab": "RifleShot",
             "RpgPrefab": "PlayerRocket"},
            {"class": "Animator", "controller": "hero"},
        ],
        "children": roots + [
            {"id": "foot_probe_back", "name": "foot_probe_back", "position": [-0.22, 0.02]},
            {"id": "foot_probe_front", "name": "foot_probe_front", "position": [0.22, 0.02]},
            # Shots leave from a point at the gun's height; each weapon adds its own offset.
            {"id": "muzzle", "name": "muzzle", "position": [0.0, 1.0]},
        ],
    }

def rot(path, keys):
    return {"path": path, "property": "rotation", "keys": keys}

def controller(rig):
    p = paths(rig)
    def cycle(length, amplitude, phase=0.0, bias=0.0):
        """A swing of +-amplitude degrees over `length` seconds, as five linear keys."""
        q = length / 4
        vals = [0, amplitude, 0, -amplitude, 0]
        shift = int(round(phase * 4)) % 4
        vals = vals[shift:4] + vals[:shift] + [vals[shift]]
        return [[round(i * q, 4), round(v + bias, 2)] for i, v in enumerate(vals)]

    run_len = 0.56
    clips = {
        "idle": {"loop": True, "length": 1.6, "tracks": [
            rot(p["torso"], [[0, 0], [0.8, 2], [1.6, 0]]),
            rot(p["head"], [[0, 0], [0.8, -2], [1.6, 0]]),
            rot(p["upper_arm_back"], [[0, 3], [0.8, -2], [1.6, 3]]),
            rot(p["upper_arm_front"], [[0, -3], [0.8, 2], [1.6, -3]]),
            {"path": p["pelvis"], "property": "position", "keys": [[0, [0, 0.859375]], [0.8, [0, 0.84375]], [1.6, [0, 0.859375]]]},
        ]},
        "run": {"loop": True, "length": run_len, "tracks": [
            rot(p["thigh_front"], cycle(run_len, 34)),
            rot(p["thigh_back"], cycle(run_len, 34, phase=0.5)),
            rot(p["shin_front"], cycle(run_len, 22, phase=0.25, bias=-24)),
            rot(p["shin_back"], cycle(run_len, 22, phase=0.75, bias=-24)),
            rot(p["upper_arm_front"], cycle(run_len, 30, phase=0.5)),
            rot(p["upper_arm_back"], cycle(run_len, 30)),
            rot(p["forearm_front"], [[0, 25], [run_len, 25]]),
            rot(p["forearm_back"], [[0, 25], [run_len, 25]]),
            rot(p["torso"], [[0, -6], [run_len, -6]]),
            rot(p["hair"], cycle(run_len, 8, bias=12)),
            {"path": p["pelvis"], "property": "position",
             "keys": [[0, [0, 0.84]], [run_len / 4, [0, 0.89]], [run_len / 2, [0, 0.84]], [3 * run_len / 4, [0, 0.89]],
                      [run_len, [0, 0.84]]]},
        ]},
        "jump": {"length": 0.25, "tracks": [
            rot(p["thigh_front"], [[0, 10], [0.25, 40]]), rot(p["shin_front"], [[0, -10], [0.25, -55]]),
            rot(p["thigh_back"], [[0, -10], [0.25, -20]]), rot(p["shin_back"], [[0, -10], [0.25, -30]]),
            rot(p["upper_arm_back"], [[0, 0], [0.25, 140]]), rot(p["upper_arm_front"], [[0, 0], [0.25, 120]]),
            rot(p["hair"], [[0, 0], [0.25, -20]]),
        ]},
        "fall": {"loop": True, "length": 0.4, "tracks": [
            rot(p["thigh_front"], [[0, 25], [0.2, 30], [0.4, 25]]), rot(p["shin_front"], [[0, -20], [0.4, -20]]),
            rot(p["thigh_back"], [[0, -15], [0.2, -20], [0.4, -15]]), rot(p["shin_back"], [[0, -35], [0.4, -35]]),
            rot(p["upper_arm_back"], [[0, 100], [0.2, 110], [0.4, 100]]),
            rot(p["upper_arm_front"], [[0, 80], [0.2, 90], [0.4, 80]]),
            rot(p["hair"], [[0, 30], [0.2, 40], [0.4, 30]]),
        ]},
        "death": {"length": 0.5, "tracks": [
            rot(p["pelvis"], [[0, 0], [0.5, 88]]),
            {"path": p["pelvis"], "property": "position", "keys": [[0, [0, 0.859375]], [0.5, [-0.3, 0.2]]]},
            rot(p["head"], [[0, 0], [0.5, 15]]),
            rot(p["upper_arm_front"], [[0, 0], [0.5, 150]]), rot(p["upper_arm_back"], [[0, 0], [0.5, 170]]),
            rot(p["thigh_front"], [[0, 0], [0.5, -10]]),
        ]},
    }
    # Each weapon: the front arm comes up level and the weapon shows in the hand; the
    # launcher rests on the shoulder and the back arm steadies it.
    weapons = [("pistol", "gun_pistol", 82, 8), ("rifle", "gun_rifle", 86, 4), ("launcher", "launcher", 96, -6)]
    for name, piece, arm, forearm in weapons:
        tracks = [rot(p["upper_arm_front"], [[0, arm]]), rot(p["forearm_front"], [[0, forearm]]),
                  rot(p["hand_front"], [[0, 0]]),
                  {"path": p[piece], "property": "visible", "keys": [[0, True]]}]
        if name != "pistol":
            tracks += [rot(p["upper_arm_back"], [[0, arm - 20]]), rot(p["forearm_back"], [[0, 40]])]
        if name == "launcher":
            tracks.append({"path": p["rocket_in_hand"], "property": "visible", "keys": [[0, True]]})
        clips["hold_" + name] = {"tracks": tracks}
    clips["hurt"] = {"loop": True, "length": 0.2, "tracks": [
        rot(p["torso"], [[0, -12], [0.1, -8], [0.2, -12]]),
        rot(p["head"], [[0, -14], [0.2, -14]]),
    ]}

    grounded = [{"parameter": "updown", "less": 0.5}, {"parameter": "updown", "greater": -0.5}]
    base = {
        "name": "Base", "default": "idle",
        "states": {s: {"clip": s} for s in ["idle", "run", "jump", "fall", "death"]},
        "transitions": [
            {"from": "any", "to": "death", "conditions": [{"parameter": "death"}]},
            {"from": "idle", "to": "jump", "conditions": [{"parameter": "updown", "greater": 0.5}]},
            {"from": "run", "to": "jump", "conditions": [{"parameter": "updown", "greater": 0.5}]},
            {"from": "idle", "to": "fall", "conditions": [{"parameter": "updown", "less": -1.5}]},
            {"from": "run", "to": "fall", "conditions": [{"parameter": "updown", "less": -1.5}]},
            {"from": "jump", "to": "fall", "conditions": [{"parameter": "updown", "less": -0.5}]},
            {"from": "fall", "to": "run", "conditions": grounded + [{"parameter": "speed", "greater": 0.1}]},
            {"from": "fall", "to": "idle", "conditions": grounded},
            {"from": "idle", "to": "run", "conditions": [{"parameter": "speed", "greater": 0.1}]},
            {"from": "run", "to": "idle", "conditions": [{"parameter": "speed", "less": 0.1}]},
        ],
    }
    layers = [base]
    for i, (name, _, _, _) in enumerate(weapons):
        layers.append({"name": name.capitalize(), "weight": 0, "default": "hold",
                       "states": {"hold": {"clip": "hold_" + name}}})
    layers.append({"name": "Hurt", "weight": 0, "default": "hurt", "states": {"hurt": {"clip": "hurt"}}})
    return {
        "parameters": {"speed": "float", "updown": "float", "death": "trigger", "fire": "trigger", "sword": "trigger"},
        "clips": clips,
        "layers": layers,
    }

def main(argv=None):
    write_json = repo.content_writer(__doc__, argv)

    def write(rel, data):
        print("wrote", write_json(rel, data))
    rig = load_rig()
    write(os.path.join("prefabs", "Player.json"), player_prefab(rig))
    hero = controller(rig)
    write(os.path.join("animations", "hero.json"), hero)
    # The same hero starting with the pistol in hand, for levels that hand it out at once.
    hero["layers"][1]["weight"] = 1
    write(os.path.join("animations", "hero_pistol.json"), hero)
    return 0

if __name__ == "__main__":
    sys.exit(main())
