#!/usr/bin/env python3
"""Makes the 3D models of the rooms: glTF 2.0 binaries (.glb) under assets/models/.

    python3 tools/make_models.py            # rewrites assets/models/*.glb
    python3 tools/make_models.py --check    # exits 1 when a committed file differs from a fresh run

Every model is built from simple solids (boxes, spheres, cylinders, cones, rings), each solid a node of
its own with a base-colour material, all under one root node; the engine flattens a file into one mesh,
so a model is one draw call however many solids it has. The faces carry morph targets: target 0 closes
the eyes, target 1 is the wide-eyed look (named in the mesh's extras, as the engine reads them).

Units are metres; y is up. Body parts are modelled around their rigid body's centre as the sleeper lies on
his back, head towards +z (see make_play_content.py). A prop's model stands on the floor at its origin.
A sign that turns to the camera (the sleep marker) is read from +z. Standard library only, and
deterministic: floats are written as 32-bit values, in a fixed order.
"""

import argparse
import json
import math
import os
import struct
import sys

from content_files import write_or_check

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")

# ---------------------------------------------------------------------------------------------------------
# Solids: (positions, normals, triangles), front faces counter-clockwise seen from outside.


def box(sx, sy, sz):
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    pos, nrm, tri = [], [], []
    for axis in range(3):
        for sign in (1, -1):
            n = [0, 0, 0]
            n[axis] = sign
            u = [0, 0, 0]
            v = [0, 0, 0]
            u[(axis + 1) % 3] = 1
            v[(axis + 2) % 3] = 1
            if sign < 0:
                u, v = v, u
            base = len(pos)
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [n[i] + u[i] * a + v[i] * b for i in range(3)]
                pos.append((p[0] * hx, p[1] * hy, p[2] * hz))
                nrm.append(tuple(n))
            tri += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nrm, tri


def sphere(rx, ry=None, rz=None, segments=14, rings=9):
    ry = rx if ry is None else ry
    rz = rx if rz is None else rz
    pos, nrm, tri = [], [], []
    for j in range(rings + 1):
        t = math.pi * j / rings
        for i in range(segments + 1):
            f = 2 * math.pi * i / segments
            n = (math.sin(t) * math.cos(f), math.cos(t), math.sin(t) * math.sin(f))
            pos.append((n[0] * rx, n[1] * ry, n[2] * rz))
            m = (n[0] / rx, n[1] / ry, n[2] / rz)
            length = math.sqrt(sum(c * c for c in m)) or 1
            nrm.append(tuple(c / length for c in m))
    for j in range(rings):
        for i in range(segments):
            a = j * (segments + 1) + i
            b = a + segments + 1
            tri += [a, a + 1, b, a + 1, b + 1, b]
    return pos, nrm, tri


def cylinder(r0, h, r1=None, segments=16, caps=True):
    """Along y from 0 to h, radius r0 at the bottom and r1 at the top."""
    r1 = r0 if r1 is None else r1
    pos, nrm, tri = [], [], []
    slope = (r0 - r1) / h if h else 0
    for i in range(segments + 1):
        f = 2 * math.pi * i / segments
        c, s = math.cos(f), math.sin(f)
        length = math.sqrt(1 + slope * slope)
        for y, r in ((0, r0), (h, r1)):
            pos.append((c * r, y, s * r))
            nrm.append((c / length, slope / length, s / length))
    for i in range(segments):
        a = i * 2
        tri += [a, a + 1, a + 2, a + 1, a + 3, a + 2]
    if caps:
        for y, r, up in ((0, r0, -1), (h, r1, 1)):
            if r <= 0:
                continue
            centre = len(pos)
            pos.append((0, y, 0))
            nrm.append((0, up, 0))
            for i in range(segments + 1):
                f = 2 * math.pi * i / segments
                pos.append((math.cos(f) * r, y, math.sin(f) * r))
                nrm.append((0, up, 0))
            for i in range(segments):
                a, b = centre + 1 + i, centre + 2 + i
                tri += [centre, b, a] if up > 0 else [centre, a, b]
    return pos, nrm, tri


def ring(radius, thickness, segments=24, sides=8):
    """A torus in the xz plane."""
    pos, nrm, tri = [], [], []
    for i in range(segments + 1):
        f = 2 * math.pi * i / segments
        for j in range(sides + 1):
            g = 2 * math.pi * j / sides
            n = (math.cos(f) * math.cos(g), math.sin(g), math.sin(f) * math.cos(g))
            pos.append((math.cos(f) * (radius + thickness * math.cos(g)), thickness * math.sin(g),
                        math.sin(f) * (radius + thickness * math.cos(g))))
            nrm.append(n)
    for i in range(segments):
        for j in range(sides):
            a = i * (sides + 1) + j
            b = a + sides + 1
            tri += [a, b, a + 1, a + 1, b, b + 1]
    return pos, nrm, tri


# ---------------------------------------------------------------------------------------------------------
# Placing solids: a part is a solid, a colour and where it sits (translation, rotation in degrees about
# x, y, z applied in that order, and a scale).


def quaternion(euler):
    x, y, z = (math.radians(a) / 2 for a in euler)
    qx = (math.sin(x), 0, 0, math.cos(x))
    qy = (0, math.sin(y), 0, math.cos(y))
    qz = (0, 0, math.sin(z), math.cos(z))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

    # Unity's order: z, then x, then y (as the engine's Transform reads Euler angles).
    return mul(qy, mul(qx, qz))


def part(name, solid, color, at=(0, 0, 0), euler=None, scale=None, targets=None):
    return {"name": name, "solid": solid, "color": color, "at": at, "euler": euler, "scale": scale,
            "targets": targets}


class Glb:
    """Collects the binary chunk and the JSON of one file."""

    def __init__(self):
        self.bin = bytearray()
        self.views = []
        self.accessors = []

    def add(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, kind, with_bounds=False):
        width = len(rows[0])
        data = b"".join(struct.pack("<%df" % width, *row) for row in rows)
        accessor = {"bufferView": self.add(data, 34962), "componentType": 5126, "count": len(rows),
                    "type": kind}
        if with_bounds:
            packed = [struct.unpack("<%df" % width, struct.pack("<%df" % width, *row)) for row in rows]
            accessor["min"] = [min(r[i] for r in packed) for i in range(width)]
            accessor["max"] = [max(r[i] for r in packed) for i in range(width)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def indices(self, values):
        data = struct.pack("<%dH" % len(values), *values)
        self.accessors.append({"bufferView": self.add(data, 34963), "componentType": 5123,
                               "count": len(values), "type": "SCALAR"})
        return len(self.accessors) - 1


def model_bytes(parts, target_names=None):
    glb = Glb()
    materials, material_of = [], {}
    meshes, nodes = [], []
    for p in parts:
        pos, nrm, tri = p["solid"]
        color = tuple(float(c) for c in (list(p["color"]) + [1.0])[:4])
        if color not in material_of:
            material_of[color] = len(materials)
            materials.append({"pbrMetallicRoughness": {"baseColorFactor": list(color), "metallicFactor": 0.0,
                                                       "roughnessFactor": 0.9}})
        primitive = {"attributes": {"POSITION": glb.floats(pos, "VEC3", True), "NORMAL": glb.floats(nrm, "VEC3")},
                     "indices": glb.indices(tri), "material": material_of[color]}
        mesh = {"name": p["name"], "primitives": [primitive]}
        if target_names:
            deltas = p["targets"] or [None] * len(target_names)
            primitive["targets"] = []
            for d in deltas:
                moved = [d(v) if d else v for v in pos]
                primitive["targets"].append({"POSITION": glb.floats(
                    [tuple(m[i] - v[i] for i in range(3)) for m, v in zip(moved, pos)], "VEC3", True)})
            mesh["extras"] = {"targetNames": list(target_names)}
        meshes.append(mesh)
        node = {"name": p["name"], "mesh": len(meshes) - 1}
        if any(p["at"]):
            node["translation"] = [float(c) for c in p["at"]]
        if p["euler"]:
            node["rotation"] = [round(c, 7) for c in quaternion(p["euler"])]
        if p["scale"]:
            node["scale"] = [float(c) for c in p["scale"]]
        nodes.append(node)
    root = {"name": "Root", "children": list(range(len(nodes)))}
    nodes.append(root)
    while len(glb.bin) % 4:
        glb.bin.append(0)
    doc = {"asset": {"version": "2.0", "generator": "tiptoe make_models.py"}, "scene": 0,
           "scenes": [{"nodes": [len(nodes) - 1]}], "nodes": nodes, "meshes": meshes, "materials": materials,
           "accessors": glb.accessors, "bufferViews": glb.views, "buffers": [{"byteLength": len(glb.bin)}]}
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode("utf-8")
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(glb.bin)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(glb.bin), 0x004E4942) + bytes(glb.bin))


# ---------------------------------------------------------------------------------------------------------
# The palette: a bedroom at night under a warm lamp.

SKIN = (0.98, 0.78, 0.64)
CHEEK = (0.98, 0.55, 0.55)
PYJAMA = (0.42, 0.58, 0.92)
PYJAMA_DARK = (0.28, 0.40, 0.74)
STRIPE = (0.95, 0.96, 1.0)
CAP = (0.30, 0.44, 0.86)
WHITE = (0.97, 0.97, 0.95)
INK = (0.12, 0.09, 0.10)
SLIPPER = (0.72, 0.28, 0.30)
WOOD = (0.62, 0.42, 0.26)
WOOD_DARK = (0.44, 0.29, 0.18)
SHEET = (0.93, 0.92, 0.98)
BLANKET = (0.52, 0.72, 0.50)
QUILT = (0.95, 0.55, 0.62)
GINGER = (0.95, 0.60, 0.28)
GINGER_DARK = (0.78, 0.42, 0.16)
TERRACOTTA = (0.78, 0.42, 0.28)
CACTUS = (0.30, 0.64, 0.34)
BOTTLE = (0.22, 0.62, 0.42)
RED = (0.90, 0.24, 0.24)
GOLD = (0.98, 0.80, 0.30)
DOOR = (0.55, 0.36, 0.22)
MAT = (0.35, 0.90, 0.50)
ARROW = (1.0, 1.0, 0.85)
WATER = (0.35, 0.65, 0.98)
STONE = (0.70, 0.72, 0.78)
RING = (1.0, 0.86, 0.25)
SLEEP = (0.80, 0.86, 1.0)
SOFA = (0.58, 0.40, 0.62)
RUG = (0.80, 0.45, 0.40)
RUG_EDGE = (0.95, 0.80, 0.55)
WALL = (0.46, 0.46, 0.64)
TRIM = (0.90, 0.86, 0.80)
BOOKS = [(0.85, 0.30, 0.30), (0.30, 0.55, 0.85), (0.95, 0.80, 0.30), (0.40, 0.70, 0.45)]


def capsule_z(name, radius, length, color, at=(0, 0, 0)):
    """A rounded rod along z: a cylinder with a sphere at each end."""
    half = length / 2 - radius
    return [part(name, cylinder(radius, 2 * half), color, (at[0], at[1], at[2] - half), (90, 0, 0)),
            part(name + "End0", sphere(radius), color, (at[0], at[1], at[2] - half)),
            part(name + "End1", sphere(radius), color, (at[0], at[1], at[2] + half))]


# --- the sleeper ---


def head():
    return [
        part("Skull", sphere(0.19, 0.18, 0.19), SKIN),
        part("EarL", sphere(0.045, 0.05, 0.03), SKIN, (-0.185, 0.0, 0.0)),
        part("EarR", sphere(0.045, 0.05, 0.03), SKIN, (0.185, 0.0, 0.0)),
        part("Nose", sphere(0.035, 0.03, 0.03), SKIN, (0, 0.18, -0.02)),
        # The nightcap over the crown (+z, away from the body), its tip falling aside with a pompom.
        part("Brim", ring(0.15, 0.035), WHITE, (0, 0.02, 0.1), (90, 0, 0)),
        part("Cap", cylinder(0.16, 0.3, 0.02), CAP, (0, 0.02, 0.1), (90, 0, 0)),
        part("CapStripe", cylinder(0.105, 0.05, 0.085, caps=False), WHITE, (0, 0.02, 0.24), (90, 0, 0)),
        part("Pompom", sphere(0.05), WHITE, (0.02, 0.02, 0.42)),
    ]


def eye_closed(centre_y):
    return lambda v: (v[0], centre_y + (v[1] - centre_y) * 0.2, v[2] * 0.25 + 0.0)


def face(eye_x=0.065, eye_y=0.172, eye_z=0.035, size=1.0, cheeks=True):
    """Eyes, mouth and cheeks on a face turned up (+y), the top of the head at +z. Target 0 shuts the
    eyes to lines; target 1 opens eyes and mouth wide."""

    def eye(name, x):
        centre = (x, eye_y, eye_z)

        def closed(v):
            return (v[0], v[1] - 0.006 * size, eye_z + (v[2] - eye_z) * 0.15)

        def wide(v):
            return (x + (v[0] - x) * 1.45, v[1] + 0.004 * size, eye_z + (v[2] - eye_z) * 1.6)

        return part(name, [[(p[0] * size + centre[0], p[1] * size + centre[1], p[2] * size + centre[2])
                            for p in sphere(0.028, 0.012, 0.036, 10, 6)[0]],
                           sphere(0.028, 0.012, 0.036, 10, 6)[1], sphere(0.028, 0.012, 0.036, 10, 6)[2]],
                    INK, targets=[closed, wide])

    mouth_z = eye_z - 0.1 * size

    def mouth_wide(v):
        return (v[0] * 0.8, v[1] + 0.003 * size, mouth_z + (v[2] - mouth_z) * 3.0)

    mouth = part("Mouth", [[(p[0] * size, p[1] * size + eye_y - 0.012 * size, p[2] * size + mouth_z)
                            for p in sphere(0.03, 0.01, 0.01, 10, 6)[0]],
                           sphere(0.03, 0.01, 0.01, 10, 6)[1], sphere(0.03, 0.01, 0.01, 10, 6)[2]],
                 INK, targets=[None, mouth_wide])
    parts = [eye("EyeL", -eye_x * size), eye("EyeR", eye_x * size), mouth]
    if cheeks:
        for name, x in (("CheekL", -0.11), ("CheekR", 0.11)):
            s = sphere(0.03, 0.008, 0.022, 10, 6)
            parts.append(part(name, [[(p[0] * size + x * size, p[1] + eye_y - 0.03 * size, p[2] * size + mouth_z + 0.02)
                                      for p in s[0]], s[1], s[2]], CHEEK))
    return parts


def chest():
    parts = [part("Torso", box(0.5, 0.24, 0.48), PYJAMA, (0, 0, 0)),
             part("Shoulders", cylinder(0.12, 0.5), PYJAMA, (-0.25, 0, 0.17), (0, 0, -90)),
             part("Collar", ring(0.1, 0.025), WHITE, (0, 0.09, 0.25), (90, 0, 0), (1.2, 1, 0.6))]
    for i, z in enumerate((-0.16, -0.02, 0.12)):
        parts.append(part("Button%d" % i, sphere(0.022, 0.012, 0.022), WHITE, (0, 0.125, z)))
        parts.append(part("Stripe%d" % i, box(0.51, 0.245, 0.035), STRIPE, (0, 0, z + 0.06)))
    return parts


def hips():
    return [part("Seat", box(0.46, 0.24, 0.34), PYJAMA_DARK),
            part("Band", box(0.47, 0.245, 0.05), STRIPE, (0, 0, 0.15))]


def arm():
    return capsule_z("Sleeve", 0.08, 0.5, PYJAMA) + [
        part("Cuff", ring(0.075, 0.018), WHITE, (0, 0, -0.2), (90, 0, 0)),
        part("Stripe", ring(0.08, 0.01), STRIPE, (0, 0, 0.02), (90, 0, 0))]


def hand():
    return [part("Palm", sphere(0.075, 0.06, 0.08), SKIN),
            part("Thumb", sphere(0.03), SKIN, (0.055, 0.02, 0.02))]


def leg():
    return capsule_z("Trouser", 0.1, 0.62, PYJAMA_DARK) + [
        part("Stripe%d" % i, ring(0.1, 0.012), STRIPE, (0, 0, z), (90, 0, 0)) for i, z in enumerate((-0.15, 0.05))]


def foot():
    return [part("Slipper", sphere(0.08, 0.07, 0.12), SLIPPER, (0, 0, -0.02)),
            part("Pompom", sphere(0.035), WHITE, (0, 0.06, -0.06))]


# --- props (standing on the floor at their origin; the sleep marker sits above) ---


def cat():
    return [
        part("Body", sphere(0.14, 0.12, 0.24), GINGER, (0, 0.13, 0)),
        part("Stripe0", sphere(0.142, 0.1, 0.04), GINGER_DARK, (0, 0.16, -0.06)),
        part("Stripe1", sphere(0.142, 0.1, 0.04), GINGER_DARK, (0, 0.16, 0.06)),
        part("Head", sphere(0.11, 0.1, 0.1), GINGER, (0, 0.22, 0.24)),
        part("Muzzle", sphere(0.05, 0.035, 0.04), WHITE, (0, 0.19, 0.32)),
        part("EarL", cylinder(0.04, 0.08, 0.0, 8), GINGER_DARK, (-0.06, 0.29, 0.24)),
        part("EarR", cylinder(0.04, 0.08, 0.0, 8), GINGER_DARK, (0.06, 0.29, 0.24)),
        part("EyeL", box(0.04, 0.008, 0.01), INK, (-0.04, 0.24, 0.335)),
        part("EyeR", box(0.04, 0.008, 0.01), INK, (0.04, 0.24, 0.335)),
        part("Tail", cylinder(0.03, 0.26, 0.02), GINGER_DARK, (0.06, 0.06, -0.2), (100, 30, 0)),
        part("PawL", sphere(0.04, 0.03, 0.05), WHITE, (-0.07, 0.03, 0.18)),
        part("PawR", sphere(0.04, 0.03, 0.05), WHITE, (0.07, 0.03, 0.18)),
    ]


def cactus():
    return [
        part("Pot", cylinder(0.1, 0.15, 0.13), TERRACOTTA),
        part("Rim", cylinder(0.145, 0.04), TERRACOTTA, (0, 0.14, 0)),
        part("Soil", cylinder(0.12, 0.01), WOOD_DARK, (0, 0.175, 0)),
        part("Stem", cylinder(0.07, 0.3), CACTUS, (0, 0.17, 0)),
        part("Top", sphere(0.07), CACTUS, (0, 0.47, 0)),
        part("ArmL", cylinder(0.04, 0.12), CACTUS, (-0.1, 0.3, 0)),
        part("ArmLTip", sphere(0.04), CACTUS, (-0.1, 0.42, 0)),
        part("ArmLJoin", cylinder(0.035, 0.06), CACTUS, (-0.04, 0.3, 0), (0, 0, 90)),
        part("ArmR", cylinder(0.035, 0.1), CACTUS, (0.1, 0.36, 0)),
        part("ArmRTip", sphere(0.035), CACTUS, (0.1, 0.46, 0)),
        part("ArmRJoin", cylinder(0.03, 0.06), CACTUS, (0.1, 0.36, 0), (0, 0, 90)),
        part("Flower", sphere(0.035, 0.025, 0.035), (1.0, 0.45, 0.7), (0, 0.54, 0)),
    ]


def quilt():
    return [part("Cloth", box(0.9, 0.06, 0.7), QUILT, (0, 0.03, 0)),
            part("Hem0", box(0.92, 0.065, 0.05), WHITE, (0, 0.03, -0.3)),
            part("Hem1", box(0.92, 0.065, 0.05), WHITE, (0, 0.03, 0.3)),
            part("Patch", box(0.3, 0.065, 0.25), (1.0, 0.75, 0.78), (0.15, 0.031, 0.05))]


def table():
    """Around the table top's centre (0.74 above the floor): the top and its legs."""
    parts = [part("Top", box(0.82, 0.05, 0.58), WOOD)]
    for i, (x, z) in enumerate([(-0.33, -0.23), (0.33, -0.23), (-0.33, 0.23), (0.33, 0.23)]):
        parts.append(part("Leg%d" % i, cylinder(0.03, 0.72, 0.025), WOOD_DARK, (x, -0.74, z)))
    return parts


def bottle():
    """Around the bottle's middle (its body spans 0.34)."""
    return [part("Body", cylinder(0.055, 0.2), BOTTLE, (0, -0.17, 0)),
            part("Shoulder", cylinder(0.055, 0.05, 0.024), BOTTLE, (0, 0.03, 0)),
            part("Neck", cylinder(0.022, 0.08), BOTTLE, (0, 0.08, 0)),
            part("Cap", cylinder(0.026, 0.02), RED, (0, 0.15, 0)),
            part("Label", cylinder(0.057, 0.08, caps=False), WHITE, (0, -0.1, 0))]


def shards():
    return [part("Shard%d" % i, box(0.05, 0.02, 0.04), BOTTLE, p, (0, i * 40, 0))
            for i, p in enumerate([(-0.08, -0.16, 0.02), (0.06, -0.16, 0.07), (0.02, -0.16, -0.09),
                                   (-0.04, -0.16, -0.05), (0.1, -0.16, -0.02)])]


def person_bed():
    return [
        part("Frame", box(0.94, 0.22, 1.74), WOOD, (0, 0.11, 0)),
        part("Headboard", box(0.94, 0.5, 0.06), WOOD_DARK, (0, 0.25, 0.86)),
        part("Mattress", box(0.88, 0.1, 1.66), SHEET, (0, 0.27, 0)),
        part("Pillow", box(0.5, 0.08, 0.26), WHITE, (0, 0.35, 0.66)),
        part("Body", sphere(0.25, 0.09, 0.55), BLANKET, (0, 0.36, -0.1)),
        part("Blanket", box(0.9, 0.05, 1.1), BLANKET, (0, 0.33, -0.28)),
        part("Fold", box(0.9, 0.055, 0.1), WHITE, (0, 0.36, 0.28)),
        part("Head", sphere(0.15, 0.13, 0.15), SKIN, (0, 0.42, 0.62)),
        part("Hair", sphere(0.155, 0.1, 0.12), (0.35, 0.22, 0.14), (0, 0.45, 0.7)),
    ]


def baby_cot():
    parts = [part("Base", box(0.7, 0.12, 1.0), (0.95, 0.90, 0.72), (0, 0.16, 0)),
             part("Mattress", box(0.64, 0.06, 0.94), SHEET, (0, 0.25, 0)),
             part("Blanket", box(0.5, 0.05, 0.5), (0.6, 0.75, 0.98), (0, 0.3, -0.1)),
             part("Head", sphere(0.1, 0.09, 0.1), SKIN, (0, 0.33, 0.22)),
             part("Bonnet", sphere(0.105, 0.08, 0.08), (1.0, 0.8, 0.86), (0, 0.35, 0.27))]
    for i, (x, z) in enumerate([(-0.33, -0.48), (0.33, -0.48), (-0.33, 0.48), (0.33, 0.48)]):
        parts.append(part("Post%d" % i, cylinder(0.025, 0.55), (0.95, 0.90, 0.72), (x, 0, z)))
    for side, x in (("L", -0.33), ("R", 0.33)):
        parts.append(part("Rail" + side, box(0.03, 0.03, 0.96), (0.95, 0.90, 0.72), (x, 0.52, 0)))
        for k in range(5):
            parts.append(part("Bar%s%d" % (side, k), cylinder(0.01, 0.3), (1.0, 0.95, 0.85),
                              (x, 0.22, -0.36 + k * 0.18)))
    return parts


def clock():
    """Its dial towards -z, the camera's side."""
    return [
        part("Case", cylinder(0.15, 0.08), RED, (0, 0.16, 0.04), (-90, 0, 0)),
        part("Dial", cylinder(0.125, 0.01), WHITE, (0, 0.16, -0.04), (-90, 0, 0)),
        part("HandH", box(0.018, 0.07, 0.006), INK, (0, 0.19, -0.052)),
        part("HandM", box(0.012, 0.1, 0.006), INK, (-0.03, 0.16, -0.052), (0, 0, 70)),
        part("Hub", sphere(0.014), INK, (0, 0.16, -0.055)),
        part("BellL", sphere(0.06, 0.045, 0.06), GOLD, (-0.09, 0.3, 0)),
        part("BellR", sphere(0.06, 0.045, 0.06), GOLD, (0.09, 0.3, 0)),
        part("Hammer", box(0.02, 0.06, 0.02), GOLD, (0, 0.33, 0)),
        part("FootL", sphere(0.025), INK, (-0.08, 0.025, 0)),
        part("FootR", sphere(0.025), INK, (0.08, 0.025, 0)),
    ]


def cup():
    return [part("Mug", cylinder(0.05, 0.1, 0.055), (0.95, 0.92, 0.85)),
            part("Tea", cylinder(0.048, 0.005), (0.55, 0.32, 0.18), (0, 0.09, 0)),
            part("Handle", ring(0.032, 0.01), (0.95, 0.92, 0.85), (0.06, 0.05, 0), (90, 0, 0))]


def sleep_marker():
    """Two "Z" letters, the small one up and to the side, read from +z (so the viewer's right is -x)."""

    def letter(name, size, at):
        w, h, t = size, size, size * 0.2
        x, y, z = at
        diagonal = math.degrees(math.atan2(h - t, w - t))
        length = math.hypot(w - t, h - t)
        return [part(name + "Top", box(w, t, t), SLEEP, (x, y + (h - t) / 2, z)),
                part(name + "Bottom", box(w, t, t), SLEEP, (x, y - (h - t) / 2, z)),
                part(name + "Slash", box(length, t, t), SLEEP, (x, y, z), (0, 0, -diagonal))]

    return letter("Big", 0.16, (0, 0, 0)) + letter("Small", 0.1, (-0.15, 0.15, 0))


def handle_ring():
    """A ring a unit across, in the floor's plane: the handle's scale makes it the handle's size."""
    return [part("Ring", ring(0.42, 0.07, 28, 8), RING)]


def exit_door():
    """In the back wall, 1.2 high: a frame, the door leaf with its panels and knob, a lit sign above."""
    return [part("Frame", box(1.12, 1.3, 0.08), TRIM, (0, 0.65, 0.03)),
            part("Leaf", box(0.94, 1.18, 0.08), DOOR, (0, 0.59, 0)),
            part("PanelUp", box(0.7, 0.4, 0.09), WOOD, (0, 0.86, 0)),
            part("PanelDown", box(0.7, 0.4, 0.09), WOOD, (0, 0.34, 0)),
            part("Knob", sphere(0.04), GOLD, (0.36, 0.58, -0.06)),
            part("Sign", box(0.5, 0.14, 0.06), MAT, (0, 1.38, -0.02))]


def exit_mat():
    """The lit mat the hips must reach, with an arrow to the door (+z)."""
    return [part("Mat", box(1.6, 0.01, 1.4), MAT),
            part("Border", ring(0.5, 0.02, 32, 4), ARROW, (0, 0.012, 0), None, (1.45, 1, 1.25)),
            part("Shaft", box(0.16, 0.012, 0.5), ARROW, (0, 0.012, -0.12)),
            part("HeadL", box(0.14, 0.012, 0.38), ARROW, (-0.09, 0.013, 0.2), (0, 45, 0)),
            part("HeadR", box(0.14, 0.012, 0.38), ARROW, (0.09, 0.013, 0.2), (0, -45, 0))]


def goal_mark():
    """Round the hips while a handle is held: the part of him the mat must take in."""
    return [part("Mark", ring(0.32, 0.035, 28, 6), RING)]


def goal_line():
    """Across the mat while a handle is held: the line his hips must pass, dashed."""
    return [part("Dash%d" % i, box(0.12, 0.012, 0.07), RING, (-0.7 + 0.2 * i, 0, 0)) for i in range(8)]


def grid(sx, sz, nx, nz):
    """A flat sheet facing up, of nx × nz squares: enough vertices for ripples to move over."""
    pos, nrm, tri = [], [], []
    for j in range(nz + 1):
        for i in range(nx + 1):
            pos.append(((i / nx - 0.5) * sx, 0.0, (j / nz - 0.5) * sz))
            nrm.append((0.0, 1.0, 0.0))
    for j in range(nz):
        for i in range(nx):
            a = j * (nx + 1) + i
            b, c, d = a + nx + 1, a + 1, a + nx + 2
            tri += [a, b, c, c, b, d]
    return pos, nrm, tri


def water_surface():
    """The pool's top, a unit sheet the level stretches to the pool (the Ripple moves its light)."""
    return [part("Surface", grid(1.0, 1.0, 16, 24), WATER, (0, 0.01, 0))]


def water_rim():
    """A stone rim around a 1.2 × 2.0 pool."""
    return [part("Left", box(0.1, 0.08, 2.2), STONE, (-0.65, 0.04, 0)),
            part("Right", box(0.1, 0.08, 2.2), STONE, (0.65, 0.04, 0)),
            part("Back", box(1.2, 0.08, 0.1), STONE, (0, 0.04, 1.05)),
            part("Front", box(1.2, 0.08, 0.1), STONE, (0, 0.04, -1.05)),
            part("Bed", box(1.2, 0.01, 2.0), (0.2, 0.35, 0.6), (0, 0.005, 0))]


# --- furniture (standing on the floor at their origin, front towards -z, the camera's side) ---


# Furniture: each kind fills the box of its colliders and the looks it replaced (tools/make_levels.py), so
# that nothing the player sees stands where a body can pass and the room is framed as before.

def bed():
    """1.0 × 0.52 × 1.9, the head end towards +z."""
    return [part("Frame", box(1.0, 0.24, 1.9), WOOD, (0, 0.12, 0)),
            part("Headboard", box(1.0, 0.28, 0.06), WOOD_DARK, (0, 0.38, 0.92)),
            part("Mattress", box(0.94, 0.16, 1.76), SHEET, (0, 0.32, -0.05)),
            part("Pillow", box(0.6, 0.1, 0.3), WHITE, (0, 0.45, 0.68)),
            part("Duvet", box(0.96, 0.06, 1.1), QUILT, (0, 0.42, -0.35))]


def sofa():
    """1.6 × 0.75 × 0.7, the back towards −z."""
    return [part("Seat", box(1.6, 0.36, 0.6), SOFA, (0, 0.18, 0.05)),
            part("Back", box(1.6, 0.75, 0.2), SOFA, (0, 0.375, -0.25)),
            part("ArmL", box(0.16, 0.6, 0.6), SOFA, (-0.72, 0.3, 0.05)),
            part("ArmR", box(0.16, 0.6, 0.6), SOFA, (0.72, 0.3, 0.05)),
            part("CushionL", box(0.62, 0.08, 0.5), (0.70, 0.52, 0.74), (-0.32, 0.4, 0.07)),
            part("CushionR", box(0.62, 0.08, 0.5), (0.70, 0.52, 0.74), (0.32, 0.4, 0.07))]


def table_furniture():
    """1.2 × 0.74 × 0.8: a top on four legs."""
    parts = [part("Top", box(1.2, 0.04, 0.8), WOOD, (0, 0.72, 0)),
             part("Apron", box(1.1, 0.06, 0.7), WOOD_DARK, (0, 0.67, 0))]
    for i, (x, z) in enumerate([(x, z) for x in (-0.55, 0.55) for z in (-0.35, 0.35)]):
        parts.append(part("Leg%d" % i, box(0.06, 0.7, 0.06), WOOD_DARK, (x, 0.35, z)))
    return parts


def wardrobe():
    """1.0 × 1.2 × 0.55, the doors towards +z."""
    return [part("Body", box(1.0, 1.2, 0.55), WOOD, (0, 0.6, 0)),
            part("DoorL", box(0.47, 1.1, 0.01), WOOD_DARK, (-0.245, 0.6, 0.28)),
            part("DoorR", box(0.47, 1.1, 0.01), WOOD_DARK, (0.245, 0.6, 0.28)),
            part("Top", box(1.0, 0.03, 0.55), WOOD_DARK, (0, 1.185, 0))]


def shelf():
    """1.2 × 0.9 × 0.35, open towards +z, with books."""
    parts = [part("SideL", box(0.04, 0.9, 0.35), WOOD, (-0.58, 0.45, 0)),
             part("SideR", box(0.04, 0.9, 0.35), WOOD, (0.58, 0.45, 0)),
             part("Back", box(1.12, 0.9, 0.02), WOOD_DARK, (0, 0.45, -0.165))]
    for i, y in enumerate((0.02, 0.45, 0.88)):
        parts.append(part("Board%d" % i, box(1.12, 0.04, 0.35), WOOD, (0, y, 0)))
    for row, y in enumerate((0.17, 0.6)):
        for i in range(8):
            height = 0.2 + 0.04 * ((i + row) % 3)
            parts.append(part("Book%d_%d" % (row, i), box(0.09, height, 0.24), BOOKS[(i + row) % 4],
                              (-0.46 + i * 0.125, y - 0.13 + height / 2, 0)))
    return parts


def rug():
    """1.6 × 0.02 × 1.2, with a pale border."""
    return [part("Rug", box(1.6, 0.02, 1.2), RUG, (0, 0.01, 0)),
            part("Edge", ring(0.5, 0.008, 32, 4), RUG_EDGE, (0, 0.012, 0), None, (1.45, 1, 1.05))]


def wall():
    """A metre of wall, 0.9 high and 0.2 thick, with a pale trim along its top."""
    return [part("Wall", box(1.0, 0.86, 0.2), WALL, (0, 0.43, 0)),
            part("Trim", box(1.0, 0.04, 0.2), TRIM, (0, 0.88, 0))]


def doorway():
    """The posts either side of a metre's opening, 1.0 high: lighter than the walls, so the way shows."""
    post = (0.12, 0.97, 0.24)
    return [part("PostL", box(*post), WOOD, (-0.56, post[1] / 2, 0)),
            part("PostR", box(*post), WOOD, (0.56, post[1] / 2, 0)),
            part("CapL", box(0.12, 0.03, 0.24), TRIM, (-0.56, 0.985, 0)),
            part("CapR", box(0.12, 0.03, 0.24), TRIM, (0.56, 0.985, 0))]


MODELS = {
    "sleeper_head": head, "sleeper_chest": chest, "sleeper_hips": hips, "sleeper_arm": arm,
    "sleeper_hand": hand, "sleeper_leg": leg, "sleeper_foot": foot,
    "cat": cat, "cactus": cactus, "quilt": quilt, "table": table, "bottle": bottle, "bottle_shards": shards,
    "person_bed": person_bed, "baby_cot": baby_cot, "clock": clock, "cup": cup,
    "sleep_marker": sleep_marker, "handle_ring": handle_ring, "exit_door": exit_door, "exit_mat": exit_mat,
    "goal_mark": goal_mark, "goal_line": goal_line, "water_surface": water_surface, "water_rim": water_rim,
    "furniture_bed": bed, "furniture_sofa": sofa, "furniture_table": table_furniture,
    "furniture_wardrobe": wardrobe, "furniture_shelf": shelf, "furniture_rug": rug, "furniture_wall": wall,
    "furniture_doorway": doorway,
}

# Faces (morph targets 0 "EyesClosed", 1 "Jing"): the sleeper's, around his head's centre; the person's
# and the baby's, around their heads in their beds.
FACE_TARGETS = ["EyesClosed", "Jing"]


def shifted(parts, by):
    out = []
    for p in parts:
        pos, nrm, tri = p["solid"]
        moved = [(v[0] + by[0], v[1] + by[1], v[2] + by[2]) for v in pos]
        targets = None
        if p["targets"]:
            targets = [(lambda f: (lambda v: tuple(a + b for a, b in zip(
                f(tuple(c - d for c, d in zip(v, by))), by))) if f else None)(f) for f in p["targets"]]
        out.append(dict(p, solid=(moved, nrm, tri), targets=targets))
    return out


FACES = {
    "sleeper_face": lambda: face(),
    "person_face": lambda: shifted(face(0.05, 0.125, 0.02, 0.8, False), (0, 0.42, 0.6)),
    "baby_face": lambda: shifted(face(0.04, 0.085, 0.02, 0.6, True), (0, 0.33, 0.2)),
}


def files():
    out = {}
    for name, make in MODELS.items():
        out["models/%s.glb" % name] = model_bytes(make())
    for name, make in FACES.items():
        out["models/%s.glb" % name] = model_bytes(make(), FACE_TARGETS)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files")
    args = parser.parse_args()
    return write_or_check(files(), ASSETS, args.check)


if __name__ == "__main__":
    sys.exit(main())
