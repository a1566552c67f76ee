"""A whole game as a player plays it: from the title screen to a level's win and to a loss, through taps
and drags alone (no set or call on game state; reads only, to know when to act and what happened).
"""

import json
import os
import tempfile
import unittest

import tiptoe_client
from tiptoe_client import Game

TIMEOUT_SECONDS = 120
LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels")
LEVEL_COUNT = 3


def solution(level):
    with open(os.path.join(LEVELS, "level%02d.solution.json" % level), encoding="utf-8") as f:
        return json.load(f)


class WholeGameTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tiptoe-whole-game-")
        self.game = Game(tiptoe_client.BINARY, self.folder.name)
        self.player = tiptoe_client.Player(self.game, TIMEOUT_SECONDS)

    def tearDown(self):
        self.game.close()
        self.folder.cleanup()

    # --- what a player sees and does ---

    def visible(self, name):
        return self.player.visible(name)

    def wait_for(self, name, seconds=TIMEOUT_SECONDS):
        return self.player.wait_for(name, seconds)

    def tap(self, path):
        return self.player.tap(path)

    def open_first_level(self):
        loading = self.wait_for("LoadingPanel")
        self.tap(loading["path"] + "/StartBtn")
        self.wait_for("LevelPanel")
        # The level list's first tile shows level 1 (its renderers are the scroll content's children).
        self.tap("Canvas/LevelPanel/LevelView/Viewport/Content/0")
        self.start_level()

    def start_level(self):
        start = self.wait_for("StartPanel")
        self.tap(start["path"] + "/StartBtn")
        self.wait_for("GamePanel")
        # The opening tutorial lies over the room until the player has read it through.
        self.read_tutorial()

    def read_tutorial(self):
        self.player.read_tutorial()
        self.assertIsNone(self.visible("LeadPanel"))

    def handles(self):
        return self.game.ok("find", component="Drag", active_only=True)

    def floor_to_screen(self, x, z):
        return self.player.floor_to_screen(x, z)

    def replay(self, steps):
        self.player.replay(steps)

    # --- the games ---

    def test_title_to_a_win_by_dragging_the_sleeper_to_the_exit(self):
        self.open_first_level()
        # The exit is the object with the goal test; the body part tagged "End" is what must reach it.
        exit_object = self.game.ok("find", component="End", active_only=True)[0]
        exit_z = self.game.ok("get", object=exit_object["id"], component="Transform", field="position")[2]
        for _ in range(20):
            if self.visible("GameVictoryPanel"):
                break
            for handle in self.handles():
                # Slow drags keep the noise meter low: a step of at most 0.8 m towards the exit, at 0.5 m/s.
                at = self.game.ok("get", object=handle["id"], component="Transform", field="position")
                to = self.floor_to_screen(at[0], min(at[2] + 0.8, exit_z + 0.9))
                self.game.ok("drag", **{"from": handle["id"], "to": list(to), "frames": 96})
            self.game.ok("step", seconds=0.5)
        self.wait_for("GameVictoryPanel", seconds=5)
        self.assertEqual(self.game.ok("prefs", op="get", key="Level02"), 1)

    def test_every_level_lost_then_won_by_its_recorded_strokes(self):
        # As a player goes through the game: each level lost, restarted, won, and on to the next.
        self.open_first_level()
        for level in range(1, LEVEL_COUNT + 1):
            with self.subTest(level=level):
                self.replay(solution(level)["lose"])
                over = self.wait_for("GameOverPanel", seconds=5)
                self.tap(over["path"] + "/Card/ReStartBtn")
                self.start_level()
                self.replay(solution(level)["win"])
                victory = self.wait_for("GameVictoryPanel", seconds=5)
                # The first level's closing words come over the victory card.
                self.game.ok("step", seconds=0.5)
                self.read_tutorial()
                if level < LEVEL_COUNT:
                    self.assertEqual(self.game.ok("prefs", op="get", key="Level%02d" % (level + 1)), 1)
                    self.tap(victory["path"] + "/Card/NextBtn")
                    self.start_level()

    def test_title_to_a_loss_by_dragging_too_fast(self):
        self.open_first_level()
        handle = self.handles()[0]
        screen = self.game.ok("screen")
        for _ in range(50):
            if self.visible("GameOverPanel"):
                break
            self.game.ok("drag", **{"from": handle["id"], "to": [screen["width"] * 0.9, screen["height"] * 0.5],
                                    "frames": 2})
            self.game.ok("drag", **{"from": handle["id"], "to": [screen["width"] * 0.1, screen["height"] * 0.5],
                                    "frames": 2})
        self.wait_for("GameOverPanel", seconds=5)
        self.assertIsNone(self.game.ok("prefs", op="get", key="Level02"))


if __name__ == "__main__":
    tiptoe_client.main()
