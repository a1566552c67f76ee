#!/usr/bin/env python3
"""Soak test: the real game, headless, through the automation driver, for FRAMES frames of random play.

    tools/soak.py FRAMES [--binary build/app/tiptoe] [--seed N] [--warmup FRAMES]

It moves from level to level (every level, unlocked or not, through LevelMgr.TurnLevel and the game
state), and in each it taps and drags at random: from the sleeper's handles and from anywhere on the
screen, short and long drags, pauses. Every 10,000 frames it reads the process's resident memory.

It fails (exit 1) when the process dies, when the game writes an error, assert or exception line to its
log, or when the resident memory after warm-up grows by more than 5 % over its size at the end of the
warm-up. The figures (frames, time, memory samples, growth) are printed either way.
"""

import argparse
import os
import random
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "acceptance"))
from tiptoe_client import DriverError, Game  # noqa: E402

SAMPLE_EVERY = 10_000
ALLOWED_GROWTH = 0.05
START, GAMING = 0, 1
BAD_KINDS = {0: "error", 1: "assert", 4: "exception"}


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for process %d" % pid)


class Soak:
    def __init__(self, game, rng, frames):
        self.game = game
        self.rng = rng
        self.frames = frames
        self.frame = 0
        self.log_index = 0
        self.samples = []  # (frame, rss KiB)
        self.next_sample = SAMPLE_EVERY
        self.bad_lines = []
        self.levels = len(game.ok("get", component="LevelMgr", field="levelDatas"))
        screen = game.ok("screen")
        self.width, self.height = screen["width"], screen["height"]

    def step(self, frames):
        self.frame = self.game.ok("step", frames=frames)["frame"]

    def point(self):
        return [self.rng.uniform(0, self.width), self.rng.uniform(0, self.height)]

    def handle_point(self):
        handles = [h["id"] for h in self.game.ok("find", component="Drag", active_only=True)]
        if handles:
            response = self.game.request("screen_position", object=self.rng.choice(handles))
            if response["ok"]:
                return response["result"]
        return self.point()

    def start_level(self, level):
        self.game.ok("call", component="LevelMgr", method="TurnLevel", args=[level])
        self.game.ok("call", component="GameMgr", method="ChangeGameState", args=[START])
        self.step(2)
        self.game.ok("call", component="GameMgr", method="ChangeGameState", args=[GAMING])
        self.step(1)

    def act(self):
        roll = self.rng.random()
        if roll < 0.35:
            frames = self.rng.choice([3, 8, 20, 45])
            self.game.ok("drag", **{"from": self.handle_point(), "to": self.point(), "frames": frames})
            self.frame += frames + 2
        elif roll < 0.55:
            frames = self.rng.randint(3, 30)
            self.game.ok("drag", **{"from": self.point(), "to": self.point(), "frames": frames})
            self.frame += frames + 2
        elif roll < 0.75:
            self.game.ok("tap", x=self.rng.uniform(0, self.width), y=self.rng.uniform(0, self.height))
            self.frame += 2
        else:
            self.step(self.rng.choice([1, 10, 60, 240]))

    def check_log(self):
        entries = self.game.ok("log", since=self.log_index)
        for entry in entries:
            self.log_index = max(self.log_index, entry["index"] + 1)
            if entry["kind"] in BAD_KINDS:
                self.bad_lines.append("frame %d: %s: %s" % (self.frame, BAD_KINDS[entry["kind"]], entry["text"]))

    def sample(self):
        while self.frame >= self.next_sample:
            self.samples.append((self.frame, rss_kib(self.game.process.pid)))
            self.next_sample += SAMPLE_EVERY

    def run(self):
        level = 0
        while self.frame < self.frames and not self.bad_lines:
            self.start_level(level + 1)
            level = (level + 1) % self.levels
            for _ in range(self.rng.randint(20, 80)):
                if self.frame >= self.frames:
                    break
                self.act()
                self.sample()
            self.check_log()
        self.check_log()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("frames", type=int)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "app", "tiptoe"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--warmup", type=int, default=None,
                        help="frames before the memory baseline (default: a tenth of FRAMES, at least 10,000)")
    args = parser.parse_args()
    warmup = args.warmup if args.warmup is not None else max(SAMPLE_EVERY, args.frames // 10)

    failures = []
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tiptoe-soak-") as data:
        game = Game(os.path.abspath(args.binary), data, "--headless")
        soak = None
        try:
            game.ok("step", frames=2)
            soak = Soak(game, random.Random(args.seed), args.frames)
            soak.run()
            game.quit()
        except DriverError as e:
            failures.append("the game failed: %s" % str(e)[:2000])
        finally:
            code = game.process.poll()
            game.close()
    elapsed = time.monotonic() - began

    frames = soak.frame if soak else 0
    print("frames %d in %.1f s (%.0f frames/s), %d levels in turn, seed %d" %
          (frames, elapsed, frames / elapsed if elapsed else 0, soak.levels if soak else 0, args.seed))
    if soak:
        failures += soak.bad_lines[:20]
        for frame, kib in soak.samples:
            print("  frame %9d  RSS %8.1f MiB" % (frame, kib / 1024))
        after = [(f, k) for f, k in soak.samples if f >= warmup]
        if len(after) >= 2:
            base, peak, last = after[0][1], max(k for _, k in after), after[-1][1]
            growth = (peak - base) / base
            print("RSS after warm-up (%d frames): %.1f MiB, peak %.1f MiB, last %.1f MiB: growth %+.2f %%" %
                  (warmup, base / 1024, peak / 1024, last / 1024, 100 * growth))
            if growth > ALLOWED_GROWTH:
                failures.append("resident memory grew %.2f %% after warm-up (limit %d %%)" %
                                (100 * growth, 100 * ALLOWED_GROWTH))
        else:
            print("too few memory samples after warm-up to judge growth")
    if code not in (0, None):
        failures.append("the game exited with %s" % code)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
