#!/usr/bin/env python3
"""Makes the levels from their one-file descriptions in levels/, and the furniture they are furnished with.

    python3 tools/make_levels.py            # rewrites assets/levels/levelNN.json, assets/data/levels/,
                                            # assets/data/lead/, assets/prefabs/play/furniture/ and the
                                            # level list of assets/scenes/Game.json
    python3 tools/make_levels.py --check    # exits 1 when a committed file differs from a fresh run

A level is levels/levelNN.json (NN its number, from 01): the room's shape, its furniture, its props, water,
the sleeper's start and the exit, the hint and the tutorial texts, and the route the solution recorder
(tools/record_solutions.py) follows. The README's "Adding a level" describes every key. Files are read in
number order and must be numbered without a gap: the list position is the level's number.

Units are metres; y is up, the floor's top is y = 0, the exit lies towards +z and a room's back wall is at
z = 5. Rooms fit in x [-2.4, 2.4], z [-2, 5]: with the main camera at (0, 8, 0.7) looking at (0, 0, 1.5)
every floor point is then within 9.5 units of the camera, inside the handles' 10-unit floor ray.

Furniture and walls are static parts of the room: box colliders without a rigid body on the walls' layer
(Default), which the props do not hear (they react to the layers "Player" and "Ground" only), so bumping
them is silent and a prop may stand on them. Each kind has a child "Visual" with its look and no collider,
marked static: the game draws the still room merged (StaticBatch).
Standard library only, and deterministic.
"""

import argparse
import glob
import json
import os
import re
import sys

from content_files import write_or_check
from make_play_content import BACK_WALL_Z, EXIT_Z, PLAY, asset, model, nested, obj, r3, ref, transform

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
ASSETS = os.path.join(ROOT, "assets")
SOURCES = os.path.join(ROOT, "levels")
FURNITURE = PLAY + "/furniture"
GAME_SCENE = "scenes/Game.json"

WALL_HEIGHT = 0.9  # higher than a pulled limb climbs
WALL_THICKNESS = 0.2  # thick enough that a hard pull cannot press a limb through
FRICTION = 0.2  # the body slides along furniture rather than sticking to it

# ---------------------------------------------------------------------------------------------------------
# Furniture: kind -> (natural size x, y, z; colliders as (centre, size) in the natural frame). Its look is
# the model furniture_<kind> of tools/make_models.py, made to the same box.
# The root stands on the floor at its footprint's middle; a level may stretch a kind with "size".

def box(centre, size):
    return (tuple(centre), tuple(size))


def kinds():
    out = {}
    out["bed"] = ((1.0, 0.45, 1.9), [box((0, 0.225, 0), (1.0, 0.45, 1.9))])
    out["sofa"] = ((1.6, 0.75, 0.7), [box((0, 0.2, 0.05), (1.6, 0.4, 0.6)), box((0, 0.375, -0.25), (1.6, 0.75, 0.2))])
    legs = [(x, z) for x in (-0.55, 0.55) for z in (-0.35, 0.35)]
    out["table"] = ((1.2, 0.74, 0.8),
                    [box((0, 0.72, 0), (1.2, 0.04, 0.8))] + [box((x, 0.35, z), (0.06, 0.7, 0.06)) for x, z in legs])
    out["wardrobe"] = ((1.0, 1.2, 0.55), [box((0, 0.6, 0), (1.0, 1.2, 0.55))])
    out["shelf"] = ((1.2, 0.9, 0.35), [box((0, 0.45, 0), (1.2, 0.9, 0.35))])
    out["rug"] = ((1.6, 0.02, 1.2), [box((0, 0.01, 0), (1.6, 0.02, 1.2))])
    out["wall"] = ((1.0, WALL_HEIGHT, WALL_THICKNESS), [box((0, WALL_HEIGHT / 2, 0), (1.0, WALL_HEIGHT, WALL_THICKNESS))])
    # A doorway one metre wide: a post on either side of the opening, a little higher than the walls so
    # that the camera above shows where the way through is.
    post = (0.12, WALL_HEIGHT + 0.1, 0.24)
    out["doorway"] = ((1.0, WALL_HEIGHT, 0.24), [box((-0.56, post[1] / 2, 0), post), box((0.56, post[1] / 2, 0), post)])
    return out


KINDS = kinds()


# The furniture that throws a shadow: the large bodies. Flat and thin kinds (rugs, walls, doorways) throw
# none; the floor and walls would only darken themselves.
SHADOW_CASTERS = {"bed", "sofa", "table", "wardrobe", "shelf"}


def look(name, primitive, colour, pos, size):
    """A still part drawn by a primitive in one of the play materials; it throws no shadow."""
    renderer = {"type": "MeshRenderer", "primitive": primitive,
                "sharedMaterial": asset("%s/materials/%s.json" % (PLAY, colour)), "isStatic": True,
                "castShadows": False}
    return obj(name, [transform(pos, None, size), renderer])


def furniture_prefab(kind):
    _, colliders = KINDS[kind]
    name = kind.capitalize()
    parts = [obj("Collider%d" % i, [transform(centre), {"type": "BoxCollider", "size": r3(size), "friction": FRICTION}])
             for i, (centre, size) in enumerate(colliders)]
    # The look: the kind's model (tools/make_models.py), made to the same box as the colliders.
    visual = obj("Visual", [transform(), model("furniture_" + kind, shadows=kind in SHADOW_CASTERS, still=True)])
    return obj(name, [transform()], parts + [visual])


# ---------------------------------------------------------------------------------------------------------
# The parts of a level.

PROP_FILES = {"baby": "baby", "quilt": "beizi", "bottle": "bottle", "cat": "cat", "clock": "clock",
              "human": "human", "cactus": "cactus", "table": "table"}
PROP_NAMES = {"baby": "Baby", "quilt": "BeiZi", "bottle": "Bottle", "cat": "Cat", "clock": "Clock",
              "human": "Human", "cactus": "XianRenZhang", "table": "Table"}


class LevelError(Exception):
    pass


def need(condition, where, message):
    if not condition:
        raise LevelError("%s: %s" % (where, message))


def point(value, where):
    need(isinstance(value, list) and len(value) == 2 and all(isinstance(v, (int, float)) for v in value),
         where, "expected [x, z]")
    return float(value[0]), float(value[1])


def span(value, where):
    low, high = point(value, where)
    need(low < high, where, "expected [low, high] with low < high")
    return low, high


def placed(path, name, pos, turn=0.0, scale=None, extra=None):
    overrides = {"Transform": {"localPosition": r3(pos)}}
    if turn:
        overrides["Transform"]["localEulerAngles"] = r3((0, turn, 0))
    if scale:
        overrides["Transform"]["localScale"] = r3(scale)
    if extra:
        overrides.update(extra)
    return nested(path, name, overrides)


class Names:
    """Unique object names within a level: the first of a kind keeps its name, later ones count on (Cat2)."""

    def __init__(self):
        self.seen = {}

    def __call__(self, base):
        self.seen[base] = self.seen.get(base, 0) + 1
        return base if self.seen[base] == 1 else "%s%d" % (base, self.seen[base])


def furniture_piece(kind, pos, turn, size, name):
    natural = KINDS[kind][0]
    scale = None
    if size is not None:
        scale = (size[0] / natural[0], size[1] / natural[1], size[2] / natural[2])
        if all(abs(s - 1) < 1e-9 for s in scale):
            scale = None
    return placed("%s/%s.json" % (FURNITURE, kind), name, pos, turn, scale)


def wall_run(a, b, doors, names, where):
    """An axis-aligned wall from a to b (floor points), broken by doorways: [centre along the wall, width]."""
    (ax, az), (bx, bz) = a, b
    need(ax == bx or az == bz, where, "a wall runs along x or along z")
    along_x = az == bz
    lo, hi = (min(ax, bx), max(ax, bx)) if along_x else (min(az, bz), max(az, bz))
    openings = []
    for i, door in enumerate(doors):
        centre, width = point(door, "%s/doors/%d" % (where, i))
        need(lo + width / 2 <= centre <= hi - width / 2 and width > 0, where, "a doorway must lie inside its wall")
        openings.append((centre - width / 2, centre + width / 2, centre, width))
    openings.sort()
    pieces = []
    cursor = lo
    for start, end, centre, width in openings + [(hi, hi, None, None)]:
        need(start >= cursor - 1e-9, where, "doorways overlap")
        if start - cursor > 1e-6:
            pieces.append(("wall", (cursor + start) / 2, start - cursor))
        if centre is not None:
            pieces.append(("doorway", centre, width))
        cursor = end
    out = []
    for kind, centre, length in pieces:
        pos = (centre, 0, az) if along_x else (ax, 0, centre)
        turn = 0 if along_x else 90
        natural = KINDS[kind][0]
        out.append(furniture_piece(kind, pos, turn, (length, natural[1], natural[2]), names(kind.capitalize())))
    return out


def room(spec, names, where):
    x0, x1 = span(spec.get("x", [-2.4, 2.4]), where + "/x")
    z0, z1 = span(spec.get("z", [-2.0, BACK_WALL_Z]), where + "/z")
    need(z1 == BACK_WALL_Z, where + "/z", "the exit's door stands in the back wall, at z = %g" % BACK_WALL_Z)
    width, depth = x1 - x0, z1 - z0
    t = WALL_THICKNESS
    floor = obj("Floor", [transform(((x0 + x1) / 2, 0, (z0 + z1) / 2)),
                          {"type": "BoxCollider", "center": [0, -0.1, 0], "size": r3((width, 0.2, depth)),
                           "friction": 0.5}],
                [look("Visual", "Cube", "floor", (0, -0.1, 0), (width, 0.2, depth))],
                layer="Ground")
    parts = [floor]
    # The outer walls, their corners overlapping so that the room is closed.
    for a, b in [((x0 - t, z1 + t / 2), (x1 + t, z1 + t / 2)), ((x0 - t, z0 - t / 2), (x1 + t, z0 - t / 2)),
                 ((x0 - t / 2, z0), (x0 - t / 2, z1)), ((x1 + t / 2, z0), (x1 + t / 2, z1))]:
        parts += wall_run(a, b, [], names, where)
    # A cut corner (an L-shaped room): a block as high as the walls over the part of the floor left out.
    for i, cut in enumerate(spec.get("cut", [])):
        cw = "%s/cut/%d" % (where, i)
        cx0, cx1 = span(cut.get("x"), cw + "/x")
        cz0, cz1 = span(cut.get("z"), cw + "/z")
        parts.append(furniture_piece("wall", ((cx0 + cx1) / 2, 0, (cz0 + cz1) / 2), 0,
                                     (cx1 - cx0, WALL_HEIGHT, cz1 - cz0), names("Wall")))
    for i, wall in enumerate(spec.get("walls", [])):
        ww = "%s/walls/%d" % (where, i)
        parts += wall_run(point(wall.get("from"), ww + "/from"), point(wall.get("to"), ww + "/to"),
                          wall.get("doors", []), names, ww)
    return obj("Room", [transform()], parts)


def water(spec, name, where):
    x, z = point(spec.get("at"), where + "/at")
    w, d = point(spec.get("size", [1.2, 2.0]), where + "/size")
    return placed("%s/water.json" % PLAY, name, (x, 0, z), extra={
        "BoxCollider": {"center": [0, 0.15, 0], "size": r3((w, 0.3, d))},
        "Surface:Transform": {"localScale": r3((w, 0.04, d))},
        # The rim is made round the default pool (1.2 × 2.0): stretched to this one.
        "Rim:Transform": {"localScale": r3((w / 1.2, 1, d / 2.0))},
    })


def level_template(number, source):
    where = "levels/level%02d.json" % number
    names = Names()
    name = "Level%02d" % number
    children = [room(source.get("room", {}), names, where + "/room")]
    sleeper = source.get("sleeper", {})
    sx, sz = point(sleeper.get("at", [0, -0.7]), where + "/sleeper/at")
    children.append(placed("%s/sleeper.json" % PLAY, "Sleeper", (sx, 0, sz), float(sleeper.get("turn", 0))))
    ex, ez = point(source.get("exit", [0, EXIT_Z]), where + "/exit")
    children.append(placed("%s/exit.json" % PLAY, "Exit", (ex, 0.12, ez)))
    for i, piece in enumerate(source.get("furniture", [])):
        fw = "%s/furniture/%d" % (where, i)
        kind = piece.get("kind")
        need(kind in KINDS, fw, "unknown furniture kind %r (one of %s)" % (kind, ", ".join(sorted(KINDS))))
        x, z = point(piece.get("at"), fw + "/at")
        size = piece.get("size")
        if size is not None:
            need(isinstance(size, list) and len(size) == 3, fw + "/size", "expected [x, y, z]")
        children.append(furniture_piece(kind, (x, 0, z), float(piece.get("turn", 0)), size,
                                        names(kind.capitalize())))
    for i, pool in enumerate(source.get("water", [])):
        children.append(water(pool, names("Water"), "%s/water/%d" % (where, i)))
    for i, prop in enumerate(source.get("props", [])):
        pw = "%s/props/%d" % (where, i)
        kind = prop.get("kind")
        need(kind in PROP_FILES, pw, "unknown prop kind %r (one of %s)" % (kind, ", ".join(sorted(PROP_FILES))))
        x, z = point(prop.get("at"), pw + "/at")
        children.append(placed("%s/%s.json" % (PLAY, PROP_FILES[kind]), names(PROP_NAMES[kind]),
                               (x, float(prop.get("y", 0)), z), float(prop.get("turn", 0))))
    if "hand" in source:
        # The tutorial's pointing hand, over the handle it names.
        children.append(nested("prefabs/ui/HandsLead.json", "HandsLead",
                               {"Hand:HandsLead": {"LockObj": ref("Sleeper/Handles/Handle" + source["hand"])}}))
    return obj(name, [transform()], children)


PORTRAITS = {"sleep": "textures/ui/portrait_sleep.png", "awake": "textures/ui/portrait_awake.png"}


def lead_steps(steps, where):
    out = []
    for i, step in enumerate(steps):
        if isinstance(step, str):
            step = {"text": step}
        need(isinstance(step, dict) and isinstance(step.get("text"), str), "%s/%d" % (where, i),
             "expected a text or {\"text\", \"portrait\", \"image\"}")
        portrait = step.get("portrait", "sleep")
        need(portrait in PORTRAITS, "%s/%d/portrait" % (where, i), "one of sleep, awake")
        image = step.get("image")
        out.append({"Human": asset(PORTRAITS[portrait]), "Text": step["text"],
                    "image": asset(image) if image else None})
    return out


def level_data(number, source):
    where = "levels/level%02d.json" % number
    need(isinstance(source.get("info"), str) and source["info"], where + "/info", "every level has a hint")
    name = "Level%02d" % number
    data = {"type": "LevelData", "name": name, "Index": number, "Info": source["info"],
            "Prefab": asset("levels/level%02d.json" % number), "IsLock": number != 1}
    out = {"data/levels/%s.json" % name: data}
    lead = source.get("lead")
    if lead:
        data["leadData"] = asset("data/lead/%sLead.json" % name)
        out["data/lead/%sLead.json" % name] = {
            "type": "LeadData", "name": name + "Lead",
            "GameStart": lead_steps(lead.get("start", []), where + "/lead/start"),
            "GameOver": lead_steps(lead.get("over", []), where + "/lead/over")}
    return out


def read_sources():
    paths = sorted(glob.glob(os.path.join(SOURCES, "level*.json")))
    sources = []
    for expected, path in enumerate(paths, start=1):
        match = re.fullmatch(r"level(\d\d)\.json", os.path.basename(path))
        need(match and int(match.group(1)) == expected, os.path.relpath(path, ROOT),
             "levels are numbered levelNN.json from 01 without a gap (expected level%02d.json)" % expected)
        with open(path, encoding="utf-8") as f:
            try:
                sources.append(json.load(f))
            except json.JSONDecodeError as e:
                raise LevelError("%s: %s" % (os.path.relpath(path, ROOT), e))
    need(sources, "levels/", "no level files")
    return sources


def level_list(count):
    """The game scene with its level list set to the levels; the rest of the hand-made scene as it is."""
    path = os.path.join(ASSETS, GAME_SCENE)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    scene = json.loads(text)
    wanted = [asset("data/levels/Level%02d.json" % n) for n in range(1, count + 1)]
    for child in scene["children"]:
        for component in child.get("components", []):
            if component.get("type") == "LevelMgr":
                if component["levelDatas"] == wanted:
                    return text
                component["levelDatas"] = wanted
                return json.dumps(scene, indent=2, ensure_ascii=False) + "\n"
    raise LevelError("%s has no LevelMgr" % GAME_SCENE)


def dump(data):
    return (json.dumps(data, indent=1, ensure_ascii=False) + "\n").encode("utf-8")


def files():
    sources = read_sources()
    out = {}
    for kind in KINDS:
        out["%s/%s.json" % (FURNITURE, kind)] = dump(furniture_prefab(kind))
    for number, source in enumerate(sources, start=1):
        out["levels/level%02d.json" % number] = dump(level_template(number, source))
        for path, data in level_data(number, source).items():
            out[path] = (json.dumps(data, indent=2, ensure_ascii=False) + "\n").encode("utf-8")
    out[GAME_SCENE] = level_list(len(sources))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files")
    args = parser.parse_args()
    try:
        outputs = files()
    except LevelError as e:
        print(e, file=sys.stderr)
        return 2
    return write_or_check(outputs, ASSETS, args.check)


if __name__ == "__main__":
    sys.exit(main())
