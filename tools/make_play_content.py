#!/usr/bin/env python3
"""Makes the play content: the sleeper, the props, the water and the exit (tools/make_levels.py makes the
rooms and the levels from them).

    python3 tools/make_play_content.py            # rewrites assets/prefabs/play/** but the furniture
    python3 tools/make_play_content.py --check    # exits 1 when a committed file differs from a fresh run

Everything is written from the tables below, so a change of size, mass or noise is made here once and the
files stay consistent with one another (a handle's joint names its body part by path, a level places its
props inside the room the camera sees). Standard library only, and deterministic.

Units are metres, kilograms and seconds; y is up and the floor's top is y = 0. The exit's door stands in
a room's back wall, at z = 5.

The sleeper lies on its back with its head towards +z (the exit). Its body parts are nested rigid bodies
on the layer "Player" (their colliders tagged "Human"); the hips' object is tagged "End" (the goal test
follows it), with its collider on a child so that the collider itself still reads "Human" to the water.
Player parts do not collide with one another (project.json), so the limbs cannot lock against the trunk;
the joints between parts keep the shape. Handles sit on the layer "Handle", which collides with nothing:
they are there for the pointer only.
"""

import argparse
import json
import os
import sys

from content_files import write_or_check
from synth import PEAK, mix_into, noise_burst, normalise, silence, sweep, wav_bytes

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
PLAY = "prefabs/play"

# ---------------------------------------------------------------------------------------------------------
# Sounds (tools/synth.py, as for tools/make_sounds.py).


def meow():
    track = silence(0.6)
    mix_into(track, 0.0, sweep(520, 780, 0.22, 1.0, 0.03, 0.05, vibrato=0.01))
    mix_into(track, 0.2, sweep(780, 430, 0.38, 1.0, 0.01, 0.3, vibrato=0.02))
    return normalise(track)


def baby_cry():
    track = silence(1.2)
    for i in range(3):
        mix_into(track, i * 0.38, sweep(620, 540, 0.34, 1.0, 0.02, 0.12, (1.0, 0.5, 0.3), vibrato=0.04))
    return normalise(track)


def alarm():
    track = silence(1.0)
    for i in range(10):
        mix_into(track, i * 0.1, sweep(2100, 2100, 0.06, 1.0, 0.002, 0.04, (1.0, 0.4)))
    return normalise(track, PEAK * 0.8)


def shatter():
    track = silence(0.7)
    mix_into(track, 0.0, noise_burst(0.5, 7, 1.0, 0.001, 0.45, 0.0))
    for i, f in enumerate([3100, 4200, 3700, 5000]):
        mix_into(track, 0.02 + i * 0.07, sweep(f, f * 0.98, 0.12, 0.4, 0.001, 0.1, (1.0,)))
    return normalise(track)


def splash():
    track = silence(0.8)
    mix_into(track, 0.0, noise_burst(0.7, 11, 1.0, 0.01, 0.6, 0.85))
    mix_into(track, 0.05, sweep(300, 120, 0.3, 0.5, 0.01, 0.25, (1.0,)))
    return normalise(track)


def rustle():
    return normalise(noise_burst(0.6, 23, 1.0, 0.08, 0.4, 0.92), PEAK * 0.6)


def grumble():
    return normalise(sweep(140, 95, 0.7, 1.0, 0.05, 0.4, (1.0, 0.6, 0.4, 0.2), vibrato=0.05))


SOUNDS = [
    ("meow", meow),
    ("baby_cry", baby_cry),
    ("alarm", alarm),
    ("shatter", shatter),
    ("splash", splash),
    ("rustle", rustle),
    ("grumble", grumble),
]


# ---------------------------------------------------------------------------------------------------------
# Building blocks of the JSON files.


def asset(path):
    return {"asset": path}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def r3(v):
    return [round(float(x), 4) for x in v]


def transform(pos=(0, 0, 0), euler=None, scale=None):
    t = {"type": "Transform", "localPosition": r3(pos)}
    if euler:
        t["localEulerAngles"] = r3(euler)
    if scale:
        t["localScale"] = r3(scale)
    return t


def obj(name, components=(), children=(), tag=None, layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def nested(path, name=None, overrides=None, active=None):
    n = {"prefab": path}
    if name:
        n["name"] = name
    if active is not None:
        n["active"] = active
    if overrides:
        n["overrides"] = overrides
    return n


def material(name):
    return asset("%s/materials/%s.json" % (PLAY, name))


def mesh(primitive, mat, shadow=None):
    return {"type": "MeshRenderer", "primitive": primitive, "sharedMaterial": material(mat)}


def model(name, mat="model", shadows=True, still=False):
    """A model of assets/models/ (tools/make_models.py): its colours are in the file, the material tints.
    A still one never moves or changes: it is drawn merged with the room (StaticBatch)."""
    r = {"type": "MeshRenderer", "model": asset("models/%s.glb" % name), "sharedMaterial": material(mat)}
    if not shadows:
        r["castShadows"] = False
    if still:
        r["isStatic"] = True
    return r


def look(name, mat="model", pos=(0, 0, 0), euler=None, scale=None, shadows=True, obj_name="Look", still=False):
    """A visual part drawn by a model, no collider."""
    return obj(obj_name, [transform(pos, euler, scale), model(name, mat, shadows, still)])


def shape(name, primitive, mat, pos, size, euler=None):
    """A visual part: a primitive scaled to `size`, no collider."""
    return obj(name, [transform(pos, euler, size), mesh(primitive, mat)])


def audio_source(clip, volume=1.0):
    return {
        "type": "AudioSource",
        "clip": asset("%s/audio/%s.wav" % (PLAY, clip)),
        "playOnAwake": False,
        "volume": volume,
        "outputAudioMixerGroup": asset("audio/mixers/OtherMixer.json"),
    }


def particles(color, end_color, burst, rate=0.0, speed=1.5, lifetime=0.6, size=0.08, looping=False,
              gravity=0.0, angle=35.0, duration=1.0, seed=1):
    return {
        "type": "ParticleSystem",
        "duration": duration,
        "looping": looping,
        "playOnAwake": True,
        "startLifetime": lifetime,
        "startSpeed": speed,
        "startSize": size,
        "startColor": color,
        "endColor": end_color,
        "emissionRate": rate,
        "burstCount": burst,
        "maxParticles": 200,
        "gravityModifier": gravity,
        "shapeAngle": angle,
        "shapeRadius": 0.05,
        "simulationSpace": 1,
        "randomSeed": seed,
    }


def sleep_marker(height):
    """The prop's "Sleep" marker: two floating "Z" letters above it, turned towards the camera at start."""
    return obj("Sleep", [transform((0, height, 0))], [look("sleep_marker", "sleep_mark", obj_name="Z")])


def animator():
    return {"type": "Animator", "controller": asset("%s/anim/prop.json" % PLAY)}


# ---------------------------------------------------------------------------------------------------------
# Materials and the props' animation controller.

MATERIALS = {
    # Models carry their own colours; these tint them (white: as modelled).
    "model": ([1, 1, 1, 1], True),
    "model_unlit": ([1, 1, 1, 1], False),
    "face": ([1, 1, 1, 1], False),
    "floor": ([0.66, 0.47, 0.33, 1], True),
    "wall": ([0.46, 0.46, 0.64, 1], True),
    # The furniture's placeholder looks (tools/make_levels.py) share these.
    "table": ([0.6, 0.42, 0.26, 1], True),
    "bed": ([0.85, 0.85, 0.95, 1], True),
    "handle": ([1, 1, 1, 0.5], False),
    "angry": ([0.95, 0.2, 0.2, 1], False),
    "water": ([1, 1, 1, 0.6], True),
    "ring": ([1.0, 0.9, 0.3, 1], False),
    "sleep_mark": ([1, 1, 1, 1], False),
}


def material_file(name, color, lit):
    return {"type": "Material", "name": name, "color": color, "lit": lit}


def prop_controller():
    hop = {
        "name": "Touch",
        "curves": [
            {"path": "Model", "property": "localPosition",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.12, "value": [0, 0.18, 0]},
                      {"time": 0.3, "value": [0, 0, 0]}, {"time": 0.4, "value": [0, 0.06, 0]},
                      {"time": 0.5, "value": [0, 0, 0]}]},
            {"path": "Model", "property": "localScale",
             "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.12, "value": [0.9, 1.2, 0.9]},
                      {"time": 0.3, "value": [1.1, 0.9, 1.1]}, {"time": 0.5, "value": [1, 1, 1]}]},
        ],
    }
    return {
        "type": "AnimatorController",
        "name": "Prop",
        "parameters": [{"name": "IsTouch", "type": "Trigger"}],
        "layers": [{
            "name": "Base",
            "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": {"name": "Idle"}}, {"name": "Touch", "clip": hop}],
            "transitions": [{"from": "Idle", "to": "Touch", "trigger": "IsTouch"},
                            {"from": "Touch", "to": "Touch", "trigger": "IsTouch"},
                            {"from": "Touch", "to": "Idle", "exitTime": 1}],
        }],
    }


# ---------------------------------------------------------------------------------------------------------
# The sleeper.

PLAYER = "Player"
HANDLE = "Handle"

# Body parts: name, parent, world centre (relative to the sleeper's root), collider, mass, joint pivot
# (world), angular limits (x low, x high, y, z in degrees). Colliders: ("box", size), ("sphere", radius),
# ("capsule", radius, height) along z.
BODY = [
    ("Hips", None, (0, 0.125, 0), ("box", (0.46, 0.24, 0.34)), 3.0, None, None),
    ("Chest", "Hips", (0, 0.135, 0.43), ("box", (0.52, 0.26, 0.5)), 3.5, (0, 0.13, 0.18), (-15, 15, 12, 12)),
    ("Head", "Chest", (0, 0.195, 0.9), ("sphere", 0.19), 1.2, (0, 0.16, 0.69), (-30, 30, 35, 20)),
    ("ArmL", "Chest", (-0.36, 0.085, 0.43), ("capsule", 0.08, 0.5), 0.8, (-0.36, 0.1, 0.65), (-60, 60, 50, 40)),
    ("HandL", "ArmL", (-0.36, 0.075, 0.1), ("sphere", 0.075), 0.8, (-0.36, 0.08, 0.18), (-30, 30, 30, 30)),
    ("ArmR", "Chest", (0.36, 0.085, 0.43), ("capsule", 0.08, 0.5), 0.8, (0.36, 0.1, 0.65), (-60, 60, 50, 40)),
    ("HandR", "ArmR", (0.36, 0.075, 0.1), ("sphere", 0.075), 0.8, (0.36, 0.08, 0.18), (-30, 30, 30, 30)),
    ("LegL", "Hips", (-0.13, 0.105, -0.46), ("capsule", 0.1, 0.62), 2.0, (-0.13, 0.11, -0.16), (-50, 50, 35, 15)),
    ("FootL", "LegL", (-0.13, 0.075, -0.88), ("box", (0.15, 0.15, 0.22)), 1.0, (-0.13, 0.08, -0.78), (-20, 20, 20, 10)),
    ("LegR", "Hips", (0.13, 0.105, -0.46), ("capsule", 0.1, 0.62), 2.0, (0.13, 0.11, -0.16), (-50, 50, 35, 15)),
    ("FootR", "LegR", (0.13, 0.075, -0.88), ("box", (0.15, 0.15, 0.22)), 1.0, (0.13, 0.08, -0.78), (-20, 20, 20, 10)),
]
BODY_BY_NAME = {b[0]: b for b in BODY}

# Drag handles: body part, handle radius (the pointer's target: larger than the part, so a press from
# above finds the handle first), MaxDistance (how far the handle may run from the part's anchor, the parent
# part, before its move and its noise are damped: far enough that a flick of two metres or more fills the
# meter before the damping cuts it, so that no stroke is too fast to be heard; a limb stuck behind
# furniture still holds its handle back).
HANDLES = [
    ("Head", 0.3, 2.2),
    ("HandL", 0.22, 1.9),
    ("HandR", 0.22, 1.9),
    ("FootL", 0.22, 1.9),
    ("FootR", 0.22, 1.9),
]

# How hard a held handle pulls its body part: stiff enough that the whole body follows a calm stroke within
# a hand's breadth (tools/feel_table.py prints the lag), damped not to overshoot, and capped so that a
# hasty flick drags him after it instead of flinging him. The hands and feet weigh what a hand and
# forearm or a foot and shin do, so that the drive pulls them as firmly as the head (the drive's pull is
# reckoned on the part's own mass).
HANDLE_DRIVE = {"positionSpring": 1500.0, "positionDamper": 40.0, "maximumForce": 800.0}
BODY_FRICTION = 0.25
BODY_DRAG = 0.6
BODY_ANGULAR_DRAG = 3.0


def path_of(name):
    parts = []
    while name:
        parts.append(name)
        name = BODY_BY_NAME[name][1]
    return "/".join(reversed(parts))


def world_of(name):
    return BODY_BY_NAME[name][2]


def local_of(name):
    part = BODY_BY_NAME[name]
    if not part[1]:
        return part[2]
    parent = world_of(part[1])
    return tuple(part[2][i] - parent[i] for i in range(3))


# The model each body part is drawn with (tools/make_models.py), modelled around the part's centre.
BODY_MODEL = {"Hips": "sleeper_hips", "Chest": "sleeper_chest", "Head": "sleeper_head",
              "ArmL": "sleeper_arm", "ArmR": "sleeper_arm", "HandL": "sleeper_hand", "HandR": "sleeper_hand",
              "LegL": "sleeper_leg", "LegR": "sleeper_leg", "FootL": "sleeper_foot", "FootR": "sleeper_foot"}


def collider_shape(name, collider):
    """The part's collider, on a child so that the part's own object can carry another tag."""
    kind = collider[0]
    if kind == "box":
        size = collider[1]
        comps = [transform((0, 0, 0), None, size), {"type": "BoxCollider", "friction": BODY_FRICTION}]
    elif kind == "sphere":
        d = collider[1] * 2
        comps = [transform((0, 0, 0), None, (d, d, d)), {"type": "SphereCollider", "friction": BODY_FRICTION}]
    else:
        radius, height = collider[1], collider[2]
        comps = [transform((0, 0, 0), (90, 0, 0), (radius * 2, height / 2, radius * 2)),
                 {"type": "CapsuleCollider", "friction": BODY_FRICTION, "radius": 0.5, "height": 2}]
    return obj("Shape", comps, tag="Human", layer=PLAYER)


def body_part(name):
    _, parent, centre, collider, mass, pivot, limits = BODY_BY_NAME[name]
    comps = [transform(local_of(name)),
             {"type": "Rigidbody", "mass": mass, "drag": BODY_DRAG, "angularDrag": BODY_ANGULAR_DRAG,
              "interpolation": 1, "maxAngularVelocity": 10}]
    if parent:
        anchor = tuple(pivot[i] - centre[i] for i in range(3))
        low, high, y, z = limits
        comps.append({
            "type": "ConfigurableJoint",
            "connectedBody": ref(path_of(parent), "Rigidbody"),
            "anchor": r3(anchor),
            "xMotion": 0, "yMotion": 0, "zMotion": 0,
            "angularXMotion": 1, "angularYMotion": 1, "angularZMotion": 1,
            "lowAngularXLimit": {"limit": low}, "highAngularXLimit": {"limit": high},
            "angularYLimit": {"limit": y}, "angularZLimit": {"limit": z},
            # A gentle pull back to the lying pose, so a released body lies down again.
            "angularXDrive": {"positionSpring": 4.0, "positionDamper": 0.6},
            "angularYZDrive": {"positionSpring": 4.0, "positionDamper": 0.6},
        })
    # Arms, hands and feet lie flat beside him: their shadows are not worth their draws.
    children = [collider_shape(name, collider),
                obj("Look", [transform(), model(BODY_MODEL[name], shadows=name[:4] not in ("Hand", "Foot", "ArmL", "ArmR"))],
                    layer=PLAYER)]
    if name == "Head":
        children.append(face())
    children += [body_part(child[0]) for child in BODY if child[1] == name]
    # The goal test follows the hips.
    return obj(name, comps, children, tag="End" if name == "Hips" else "Human", layer=PLAYER)


def face_renderer(name, weights):
    """A face model whose morph targets are its blend shapes: 0 closes the eyes, 1 opens them wide."""
    return {"type": "SkinnedMeshRenderer", "model": asset("models/%s.glb" % name),
            "sharedMaterial": material("face"), "blendShapeWeights": weights}


def face():
    """The sleeper's face: blend shape 0 closes his eyes, 1 opens them wide (the `Jing` look)."""
    return obj("Face", [transform(), face_renderer("sleeper_face", [0, 0]), {"type": "HumanFace", "IsPlayer": True}],
               layer=PLAYER)


def handle(part, radius, max_distance):
    d = radius * 2
    return obj("Handle" + part, [
        transform(world_of(part), None, (d, d, d)),
        # A ring, not a disc: held over the head it leaves the face in view.
        model("handle_ring", "handle"),
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 1},
        {"type": "ConfigurableJoint", "connectedBody": ref(path_of(part), "Rigidbody"),
         "xDrive": HANDLE_DRIVE, "yDrive": HANDLE_DRIVE, "zDrive": HANDLE_DRIVE},
        {"type": "Drag", "MaxDistance": max_distance, "Speed": 0.6},
    ], layer=HANDLE)


def sleeper():
    return obj("Sleeper", [transform()], [
        body_part("Hips"),
        obj("Handles", [transform()], [handle(*h) for h in HANDLES]),
    ])


# ---------------------------------------------------------------------------------------------------------
# The room, the exit, the water and the props.

BACK_WALL_Z = 5.0
EXIT_Z = 3.7


def exit_prefab():
    """The exit: a door in the back wall and the mat in front of it that the hips must reach."""
    return obj("Exit", [transform((0, 0.12, EXIT_Z)), {"type": "End"},
                        {"type": "ExitHint", "partMark": ref("PartMark"), "line": ref("Line")}], [
        # Lit from within: unlit, so it glows in the dim room; it casts no shadow.
        look("exit_mat", "model_unlit", (0, -0.115, 0.4), obj_name="Mat", still=True),
        # Shown while a handle is held: the line the hips must pass and a ring under the hips.
        obj("Line", [transform((0, -0.1, 0)), model("goal_line", "model_unlit", False)], active=False),
        obj("PartMark", [transform((0, -0.1, 0)), model("goal_mark", "model_unlit", False)], active=False),
        look("exit_door", "model", (0, -0.12, BACK_WALL_Z - EXIT_Z - 0.06), obj_name="Door", still=True),
    ])


def splash_prefab():
    return obj("shuihua", [transform(), particles([0.7, 0.85, 1, 1], [0.5, 0.7, 1, 0], 40, speed=2.2,
                                                      lifetime=0.7, size=0.07, gravity=0.8, angle=30)])


def water(size=(1.2, 0.3, 2.0)):
    """A pool: a trigger volume over the floor. Bodies sink a little into it (a soft, slow layer would need
    buoyancy the physics does not model), which is enough to make the splash and lose the level."""
    return obj("Water", [
        transform(),
        {"type": "BoxCollider", "isTrigger": True, "center": [0, size[1] / 2, 0], "size": r3(size)},
        {"type": "Water", "obj": asset("%s/shuihua.json" % PLAY), "audioSource": ref("", "AudioSource")},
        audio_source("splash"),
    ], [obj("Surface", [transform((0, 0.03, 0), None, (size[0], 1, size[2])), model("water_surface", "water"),
                        {"type": "Ripple"}]),
        look("water_rim", "model", shadows=False, obj_name="Rim", still=True)], layer="Water")


def prop_root(name, kind, value, species, comps, model, children, body=None, sound=None, sleep=None):
    components = [transform()]
    if body:
        components.append(body)
    components += comps
    components.append(dict({"type": kind, "Value": value, "species": species}))
    components.append(audio_source(sound) if sound else {"type": "AudioSource", "playOnAwake": False})
    components.append(animator())
    kids = [obj("Model", [transform()], model)] + list(children)
    if sleep is not None:
        kids.append(sleep_marker(sleep))
    return obj(name, components, kids)


def set_fields(o, kind, **fields):
    for c in o["components"]:
        if c["type"] == kind:
            c.update(fields)
    return o


NOBIOLOGY = 2
BIOLOGY = 1
NONE = 0


def cat():
    """A cat asleep on the floor: each bump of the sleeper's body into it is one meow and one jump of the
    meter, to just short of half: a warning. The meter drains a little between calm bumps, so a second
    takes it past half, where the phone buzzes, and a third in a row wakes him; two at once stay short of
    full."""
    o = prop_root("Cat", "Cat", 0.49, BIOLOGY,
                  [{"type": "BoxCollider", "center": [0, 0.15, 0], "size": [0.32, 0.3, 0.55]}],
                  [look("cat")],
                  [],
                  body={"type": "Rigidbody", "mass": 4.0, "drag": 2.0, "angularDrag": 4.0, "constraints": 112},
                  sound="meow", sleep=0.55)
    return o


def cactus():
    return set_fields(prop_root(
        "XianRenZhang", "XianRenZhang", 0.15, NOBIOLOGY,
        [{"type": "CapsuleCollider", "center": [0, 0.3, 0], "radius": 0.14, "height": 0.6}],
        [look("cactus")],
        []), "XianRenZhang", MaxValue=0.45)


def quilt():
    """Level 1's quilt, thrown aside when play starts (its wake-up show runs on every start)."""
    return prop_root("BeiZi", "BeiZi", 0.0, NONE, [],
                     [look("quilt", euler=(0, 15, 0))],
                     [], sound="rustle", sleep=0.4)


def table_prefab():
    """A light table on thin legs: a good shove slides it and tips what stands on it.

    It stands on the floor through one plate under its feet, a few millimetres thin and out to the legs'
    outer faces, with the legs on top of it. Four feet of their own would each hold a separate contact
    with the floor: between them the table rocks by a hair for ever, never falls asleep and crawls about
    the room. One flat box settles at once, where it was put."""
    # The legs' look is part of the top's model.
    plate = 0.005
    leg = 0.72 - plate  # up to the top's underside
    legs = [obj("Leg%d" % i, [transform((x, plate + leg / 2, z)),
                              {"type": "BoxCollider", "size": r3((0.06, leg, 0.06))}])
            for i, (x, z) in enumerate([(-0.33, -0.23), (0.33, -0.23), (-0.33, 0.23), (0.33, 0.23)])]
    feet = obj("Feet", [transform((0, plate / 2, 0)), {"type": "BoxCollider", "size": r3((0.72, plate, 0.52))}])
    return obj("Table", [
        transform(),
        {"type": "Rigidbody", "mass": 6.0, "drag": 0.5, "angularDrag": 1.0},
        {"type": "BoxCollider", "center": [0, 0.74, 0], "size": [0.8, 0.04, 0.56], "friction": 0.5},
    ], [look("table", pos=(0, 0.74, 0), obj_name="Top")] + legs + [feet])


def bottle():
    """A bottle, its origin at its middle: standing on the floor its downward ray finds the floor 0.17
    below, within `Hight`, so it never breaks there."""
    shards = [look("bottle_shards", obj_name="Shards")]
    o = prop_root("Bottle", "Bottle", 0.5, NOBIOLOGY,
                  [{"type": "BoxCollider", "size": [0.1, 0.34, 0.1], "friction": 0.6}],
                  [],
                  [obj("Mesh", [transform()], [look("bottle", obj_name="Glass")]),
                   obj("Broken", [transform()], shards, active=False),
                   obj("Effect", [transform((0, -0.07, 0), (-90, 0, 0)),
                                  particles([0.8, 1, 0.9, 1], [0.6, 0.9, 0.8, 0], 30, speed=1.8)], active=False)],
                  body={"type": "Rigidbody", "mass": 0.4, "drag": 0.1, "angularDrag": 0.5},
                  sound="shatter")
    # The bottle's own look lives under "Mesh" (hidden when it breaks); "Model" is the animator's.
    o["children"] = [c for c in o["children"] if c["name"] != "Model"]
    o["children"].insert(0, obj("Model", [transform()]))
    return set_fields(o, "Bottle", Hight=0.5, isCanBroken=False, mesh=ref("Mesh"), borke=ref("Broken"),
                      Effect=ref("Effect"))


def human():
    """Another sleeper in a bed. Bumping the bed does nothing; a wake-up opens its eyes and shows anger."""
    face_obj = obj("Face", [transform(), face_renderer("person_face", [100, 0]),
                            {"type": "HumanFace", "IsPlayer": False}])
    o = prop_root("Human", "Human", 0.0, BIOLOGY,
                  [{"type": "BoxCollider", "center": [0, 0.2, 0], "size": [0.9, 0.4, 1.7]}],
                  [look("person_bed"), face_obj],
                  [obj("Angry", [transform((0, 0.85, 0.62))],
                       [shape("Mark", "Cube", "angry", (0, 0, 0), (0.2, 0.2, 0.03), (0, 0, 45)),
                        shape("Mark2", "Cube", "angry", (0, 0, 0), (0.2, 0.2, 0.03), (0, 0, -45))])],
                  sound="grumble", sleep=0.75)
    return set_fields(o, "Human", angry=ref("Angry"), eyes=ref("Model/Face", "SkinnedMeshRenderer"))


def baby():
    baby_face = obj("Face", [transform(), face_renderer("baby_face", [100, 0])])
    o = prop_root("Baby", "Baby", 0.5, BIOLOGY,
                  [{"type": "BoxCollider", "center": [0, 0.25, 0], "size": [0.7, 0.5, 1.0]}],
                  [look("baby_cot"), baby_face],
                  [obj("Cry", [transform((0, 0.5, 0.22), (-90, 0, 0)),
                               particles([0.5, 0.75, 1, 1], [0.5, 0.75, 1, 0], 0, rate=14, speed=0.8,
                                         lifetime=0.6, size=0.05, looping=True, gravity=0.6, angle=50)],
                       active=False)],
                  sound="baby_cry", sleep=0.75)
    return set_fields(o, "Baby", mesh=ref("Model/Face", "SkinnedMeshRenderer"), cry=ref("Cry"))


def clock():
    o = prop_root("Clock", "Clock", 0.45, NOBIOLOGY,
                  [{"type": "BoxCollider", "center": [0, 0.15, 0], "size": [0.3, 0.3, 0.16]}],
                  [look("clock")],
                  [obj("Ring", [transform((0, 0.35, 0), (-90, 0, 0)),
                                particles([1, 0.95, 0.4, 1], [1, 0.7, 0.2, 0], 0, rate=25, speed=1.2,
                                          lifetime=0.4, size=0.05, looping=True)], active=False),
                   obj("Shake", [transform((0, 0.45, 0))],
                       [shape("Line1", "Cube", "ring", (-0.14, 0, 0), (0.03, 0.12, 0.02), (0, 0, 25)),
                        shape("Line2", "Cube", "ring", (0.14, 0, 0), (0.03, 0.12, 0.02), (0, 0, -25))],
                       active=False)],
                  body={"type": "Rigidbody", "mass": 0.8, "drag": 0.5, "angularDrag": 1.0},
                  sound="alarm")
    return set_fields(o, "Clock", effect1=ref("Ring"), effect2=ref("Shake"))


PROPS = {
    "cat": cat,
    "cactus": cactus,
    "beizi": quilt,
    "table": table_prefab,
    "bottle": bottle,
    "human": human,
    "baby": baby,
    "clock": clock,
}


# ---------------------------------------------------------------------------------------------------------


def files():
    out = {}
    for name, (color, lit) in MATERIALS.items():
        out["%s/materials/%s.json" % (PLAY, name)] = material_file(name, color, lit)
    out["%s/anim/prop.json" % PLAY] = prop_controller()
    out["%s/sleeper.json" % PLAY] = sleeper()
    out["%s/exit.json" % PLAY] = exit_prefab()
    out["%s/water.json" % PLAY] = water()
    out["%s/shuihua.json" % PLAY] = splash_prefab()
    for name, make in PROPS.items():
        out["%s/%s.json" % (PLAY, name)] = make()
    return {path: (json.dumps(data, indent=1, ensure_ascii=False) + "\n").encode("utf-8")
            for path, data in out.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files")
    args = parser.parse_args()
    outputs = files()
    for name, make in SOUNDS:
        outputs["%s/audio/%s.wav" % (PLAY, name)] = wav_bytes(make())
    return write_or_check(outputs, ASSETS, args.check)


if __name__ == "__main__":
    sys.exit(main())
