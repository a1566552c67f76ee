#!/usr/bin/env python3
"""A scripted session as a player plays it, to see how many interstitials the game asks for and how many
the desktop host shows with the interstitial cap of its settings file (assets/config/desktop_host.json).

    python3 tools/ad_session.py build/app/tiptoe [--minutes 10]

Through the automation driver, headless: title → level list → a level → its start card → the tutorial →
play, and on: losses, a revive for a rewarded video, wins, the next level, home to the title. A player's
pauses (reading a card, thinking before a stroke, a video's length) are stepped as time, so the session's
clock — the unscaled time the cap counts, as a phone's SDK counts real time — runs like a person's.
Prints the requests and decisions at the end. Standard library only.
"""
import argparse
import collections
import json
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "acceptance"))
from tiptoe_client import Game, Player  # noqa: E402

ASSETS = os.path.join(HERE, "..", "assets")
VIDEO_SECONDS = 15  # a rewarded video's length on a phone
INTERSTITIALS = ("showInter", "showOtherInter", "showFullScreen")


def solutions():
    out = {}
    for name in sorted(os.listdir(os.path.join(ASSETS, "levels"))):
        m = re.fullmatch(r"level(\d+)\.solution\.json", name)
        if m:
            with open(os.path.join(ASSETS, "levels", name), encoding="utf-8") as f:
                out[int(m.group(1))] = json.load(f)
    return out


class Session:
    def __init__(self, game, minutes):
        self.game = game
        self.player = Player(game)
        self.end = minutes * 60.0
        self.solutions = solutions()

    def now(self):
        return self.game.ok("step", frames=0)["unscaledTime"]

    def pause(self, seconds):
        self.game.ok("step", seconds=seconds)

    def tap(self, panel, child, pause=1.5):
        found = self.player.wait_for(panel)
        self.pause(pause)
        self.player.tap(found["path"] + "/" + child)

    def play(self, level, outcome):
        # A careful player thinks before each stroke; a loss comes from strokes in a hurry.
        self.player.replay(self.solutions[level][outcome], pause=1.5 if outcome == "win" else 0)
        self.pause(1.5)  # the result card comes a second after the end

    def start(self):
        self.tap("StartPanel", "StartBtn", pause=2)
        self.player.wait_for("GamePanel")
        self.player.read_tutorial(pause=2)

    def watch_video(self):
        self.pause(VIDEO_SECONDS)
        self.game.ok("host", object="ViRazi", method="onVideoEnd", arg="1")
        self.pause(0.5)

    def round(self, level):
        """Title to a level, lost, revived and won; the next level won; then home from the one after."""
        last = max(self.solutions)
        self.tap("LoadingPanel", "StartBtn", pause=3)
        self.player.wait_for("LevelPanel")
        self.pause(2)
        self.player.tap("Canvas/LevelPanel/LevelView/Viewport/Content/%d" % (level - 1))
        self.start()
        self.play(level, "lose")
        self.tap("GameOverPanel", "Card/ResurgenBtn", pause=3)
        self.watch_video()
        self.play(level, "win")
        self.player.read_tutorial(pause=2)
        if level < last:
            self.tap("GameVictoryPanel", "Card/NextBtn", pause=3)
            self.start()
            self.play(level + 1, "win")
            self.player.read_tutorial(pause=2)
        # Home from the result card's level: back to the list through the return window, then the title.
        self.pause(3)
        self.game.ok("key", key="escape", action="press")  # the victory card: back is the home button
        self.tap("WindowPanel", "Card/Confirm", pause=1)
        self.tap("LevelPanel", "Return", pause=2)
        self.player.wait_for("LoadingPanel")

    def run(self):
        self.player.wait_for("LoadingPanel")
        rounds = 0
        while self.now() < self.end:
            self.round(1 + rounds % len(self.solutions))
            rounds += 1
        return rounds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--minutes", type=float, default=10)
    args = parser.parse_args()
    with open(os.path.join(ASSETS, "config", "desktop_host.json"), encoding="utf-8") as f:
        cap = json.load(f)["interstitialCap"]
    with tempfile.TemporaryDirectory() as data, Game(os.path.abspath(args.binary), data) as game:
        game.ok("host_set", interstitial_cap=cap)
        # Every level open, so the list's tiles start levels.
        for level in solutions():
            game.ok("prefs", op="set", key="Level%02d" % level, value=1, type="int")
        session = Session(game, args.minutes)
        rounds = session.run()
        minutes = session.now() / 60
        asked = collections.Counter(c["method"] for c in game.ok("host_calls") if c["method"] in INTERSTITIALS)
        decisions = [e["text"] for e in game.ok("log") if "AutomationHost: interstitial " in e["text"]]
    shown = sum(1 for d in decisions if d.endswith(" shown"))
    held = collections.Counter(re.sub(r"[\d.]+ s", "N s", d.split(" held back: ", 1)[1])
                               for d in decisions if " held back: " in d)
    print("session: %.1f min of session time, %d rounds, cap %s" % (minutes, rounds, json.dumps(cap)))
    print("interstitials asked for: %d (%s)" % (sum(asked.values()), ", ".join(
        "%s %d" % kv for kv in sorted(asked.items()))))
    print("shown by the host: %d" % shown)
    for reason, n in held.most_common():
        print("held back %d: %s" % (n, reason))
    return 0


if __name__ == "__main__":
    sys.exit(main())
