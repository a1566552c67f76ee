#!/usr/bin/env python3
"""Prints the feel of the drag: for every level and handle, a stroke's speed against the noise it makes.

    python3 tools/feel_table.py                       # every level, build/app/tiptoe, speeds 0.5 1.5 4
    python3 tools/feel_table.py --levels 2 --speeds 0.5,1,1.5,2.5,4 --length 2.5

Each row is one stroke played in the real game, headless, through the automation driver (one fresh
start of the level per stroke): the handle is pressed where it lies, the pointer crosses the floor
towards the exit at a steady speed for the stroke's length, one frame at a time, and is let go. The columns:

    peak     the highest meter value from the press to the stroke's end or 1.5 s after the press,
             whichever is later (or until play ended)
    lost     seconds from the press to the loss, "-" when the level was not lost, "won" when the stroke
             carried him onto the exit
    lag      how far (m, over the floor) the body part was from the pointer's floor point when the
             stroke ended; "-" when play ended before that
    cut      the share of drag frames whose handle move was damped (the handle ran past MaxDistance)

A designer's instrument: run it after changing a handle's drive, a body's mass or a meter number.
"""

import argparse
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "acceptance"))

from tiptoe_client import Game  # noqa: E402

FRAME = 1.0 / 60.0
START, GAMING = 0, 1
SETTLE_FRAMES = 30  # the level settles on the floor before play, as the tests let it
WATCH_SECONDS = 1.5  # how long after the press a loss still counts to the stroke


class Driver:
    def __init__(self, game):
        self.game = game
        self.camera = game.ok("find", tag="MainCamera", active_only=True)[0]["id"]

    def ok(self, cmd, **args):
        return self.game.ok(cmd, **args)

    def screen(self, x, z):
        p = self.ok("call", object=self.camera, component="Camera", method="WorldToScreenPoint",
                    args=[[x, 0, z]])
        return p[0], p[1]

    def meter(self):
        return self.ok("get", component="UIMgr", field="GamePanel.m_Slider.value")

    def over(self):
        return self.ok("get", component="GameMgr", field="IsGameOver")

    def position(self, object_id):
        return self.ok("get", object=object_id, component="Transform", field="position")

    def level_count(self):
        return len(self.ok("get", component="LevelMgr", field="levelDatas"))

    def enter(self, level):
        self.ok("set", component="SettingMgr", field="Data.Level", value=level)
        self.ok("call", component="GameMgr", method="ChangeGameState", args=[START])
        self.ok("step", frames=SETTLE_FRAMES)
        self.ok("call", component="GameMgr", method="ChangeGameState", args=[GAMING])
        self.ok("step")
        # A tutorial over the room would take the presses: read it through, as a player does.
        for _ in range(10):
            lead = [f for f in self.ok("find", name="LeadPanel", active_only=True)
                    if self.ok("get", object=f["id"], component="CanvasGroup", field="alpha") > 0]
            if not lead:
                break
            self.ok("tap", object=lead[0]["path"] + "/Dialog/Button")

    def handles(self):
        return {h["name"][len("Handle"):]: h["id"] for h in self.ok("find", component="Drag", active_only=True)}

    def exit_point(self):
        found = self.ok("find", component="End", active_only=True)
        exits = [f for f in found if f["tag"] != "End"]  # the hips carry the tag, the exit the test
        return self.position(exits[0]["id"]) if exits else None


def stroke(driver, level, part, speed, length):
    """One stroke of `part` at `speed` m/s for `length` m towards the exit; returns the row's figures."""
    driver.enter(level)
    handles = driver.handles()
    if part not in handles:
        return None
    handle = handles[part]
    body = driver.ok("get", object=handle, component="Drag", field="target")["id"]
    start = driver.position(handle)
    goal = driver.exit_point() or [start[0], 0, start[2] + length]
    dx, dz = goal[0] - start[0], goal[2] - start[2]
    norm = math.hypot(dx, dz) or 1.0
    dx, dz = dx / norm, dz / norm
    frames = max(1, int(round(length / speed / FRAME)))
    watch = int(round(WATCH_SECONDS / FRAME))

    x, y = driver.screen(start[0], start[2])
    driver.ok("pointer", action="down", x=x, y=y)
    driver.ok("step")
    peak, lost, won, lag, cut, held = 0.0, None, None, None, 0, 0
    end = (start[0], start[2])
    for frame in range(1, max(frames, watch) + 1):
        if frame <= frames:
            d = length * frame / frames
            end = (start[0] + dx * d, start[2] + dz * d)
            x, y = driver.screen(*end)
            driver.ok("pointer", action="move", x=x, y=y)
        elif frame == frames + 1:
            driver.ok("pointer", action="up", x=x, y=y)
        before = driver.position(handle) if frame <= frames else None
        driver.ok("step")
        peak = max(peak, driver.meter())
        if before is not None:
            after = driver.position(handle)
            moved = math.hypot(after[0] - before[0], after[2] - before[2])
            wanted = length / frames
            held += 1
            if moved < wanted * 0.9:
                cut += 1
        if frame == frames and lost is None:
            p = driver.position(body)
            lag = math.hypot(p[0] - end[0], p[2] - end[1])
        if driver.over():
            # Play also ends with a win (a hasty stroke of the head can fling him onto the exit).
            if driver.ok("get", component="GameMgr", field="LoseTime") > 0:
                lost = frame * FRAME
            else:
                won = frame * FRAME
            break
    if frame <= frames:
        driver.ok("pointer", action="up", x=x, y=y)
        driver.ok("step")
    return {"peak": peak, "lost": lost, "won": won, "lag": lag, "cut": cut / held if held else 0.0}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "app", "tiptoe"))
    parser.add_argument("--levels", help="comma-separated level numbers (default: every level)")
    parser.add_argument("--handles", help="comma-separated body parts (default: every handle)")
    parser.add_argument("--speeds", default="0.5,1.5,4", help="stroke speeds in m/s")
    parser.add_argument("--length", type=float, default=2.5, help="stroke length in m")
    args = parser.parse_args()
    speeds = [float(s) for s in args.speeds.split(",")]

    with tempfile.TemporaryDirectory(prefix="tiptoe-feel-") as folder, Game(args.binary, folder) as game:
        game.ok("step", frames=3)
        driver = Driver(game)
        levels = [int(n) for n in args.levels.split(",")] if args.levels else range(1, driver.level_count() + 1)
        print("%-6s %-6s %6s  %6s %6s %6s %5s" % ("level", "handle", "m/s", "peak", "lost", "lag", "cut"))
        for level in levels:
            driver.enter(level)
            parts = [p for p in (args.handles.split(",") if args.handles else driver.handles())]
            for part in parts:
                for speed in speeds:
                    row = stroke(driver, level, part, speed, args.length)
                    if row is None:
                        continue
                    print("%-6d %-6s %6.2f  %6.2f %6s %6s %4.0f%%" % (
                        level, part, speed, row["peak"],
                        "%.2f" % row["lost"] if row["lost"] is not None else "won" if row["won"] else "-",
                        "-" if row["lag"] is None else "%.2f" % row["lag"], row["cut"] * 100), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
