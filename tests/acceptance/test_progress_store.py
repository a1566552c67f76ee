"""The progress store of the real game across the ways a run ends and the ways its files get damaged:
a quit leaves everything in the main file, a SIGKILL mid-play loses no unlock, and a damaged store is set
aside, its last good copy restored, and the player told once."""

import os
import shutil
import signal
import sqlite3
import tempfile
import unittest

import tiptoe_client
from tiptoe_client import Game

RESTORED_NOTICE = "存档损坏，已恢复到上次的进度"


class ProgressStoreTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tiptoe-progress-")
        self.data_dir = self.folder.name
        self.store = os.path.join(self.data_dir, "prefs.sqlite")

    def tearDown(self):
        self.folder.cleanup()

    def launch(self):
        game = Game(tiptoe_client.BINARY, self.data_dir)
        self.addCleanup(game.close)
        game.ok("step", frames=2)  # LevelMgr reads the unlock keys before its first frame
        return game

    def unlocked(self, game):
        levels = game.ok("get", component="LevelMgr", field="levelDatas")
        return [not game.ok("get", component="LevelMgr", field="levelDatas.%d.IsLock" % i)
                for i in range(len(levels))]

    def assert_two_levels_played(self, game):
        unlocked = self.unlocked(game)
        self.assertEqual(unlocked, [i < 3 for i in range(len(unlocked))])

    def window(self, game):
        if not game.ok("get", component="UIMgr", field="WindowPanel.isOpen"):
            return None
        return game.ok("get", component="UIMgr", field="WindowPanel.m_Info.text")

    def keys_in_main_file_alone(self):
        """The keys the main file holds by itself, read from a copy without its write-ahead log."""
        with tempfile.TemporaryDirectory() as alone:
            copy = os.path.join(alone, "prefs.sqlite")
            shutil.copyfile(self.store, copy)
            with sqlite3.connect(copy) as db:
                return sorted(key for (key,) in db.execute("SELECT key FROM prefs"))

    def play_two_levels(self, game):
        for _ in range(2):
            game.ok("call", component="LevelMgr", method="SetLevelIsOver")
        game.ok("step", frames=5)

    def test_a_quit_checkpoints_so_the_main_file_alone_holds_the_progress(self):
        game = self.launch()
        self.play_two_levels(game)
        self.assertEqual(game.quit(), (None, 0))
        self.assertEqual(self.keys_in_main_file_alone(), ["Level02", "Level03"])
        wal = self.store + "-wal"
        self.assertFalse(os.path.exists(wal) and os.path.getsize(wal) > 0, "the log was left holding commits")

    def test_unlocks_survive_a_sigkill_mid_play(self):
        game = self.launch()
        self.play_two_levels(game)
        game.ok("step", frames=30)
        game.process.send_signal(signal.SIGKILL)
        game.process.wait(timeout=30)

        game = self.launch()
        self.assert_two_levels_played(game)
        self.assertIsNone(self.window(game), "an intact store is no news")
        game.quit()

    def test_each_damage_is_set_aside_the_last_good_copy_restored_and_the_player_told_once(self):
        def truncate(path):
            with open(path, "r+b") as f:
                f.truncate(os.path.getsize(path) // 2)

        def garbage(path):
            with open(path, "wb") as f:
                f.write(b"\x00\xffnot a store" * 700)

        def zero_length(path):
            open(path, "wb").close()

        damages = {"truncated": truncate, "garbage": garbage, "zero length": zero_length}
        for name, damage in damages.items():
            with self.subTest(name):
                shutil.rmtree(self.data_dir)
                os.makedirs(self.data_dir)
                game = self.launch()
                self.play_two_levels(game)
                game.quit()
                game = self.launch()  # a clean open: its last good copy holds both unlocks
                game.quit()
                damage(self.store)
                damaged = open(self.store, "rb").read()

                game = self.launch()
                self.assert_two_levels_played(game)
                self.assertEqual(self.window(game), RESTORED_NOTICE)
                self.assertEqual(open(self.store + ".corrupt-1", "rb").read(), damaged, "kept byte for byte")
                errors = [e["text"] for e in game.ok("log") if e["kind"] == 0]
                self.assertTrue(any("last good copy" in e for e in errors), errors)
                game.quit()

                game = self.launch()
                self.assertIsNone(self.window(game), "told once")
                game.quit()


if __name__ == "__main__":
    tiptoe_client.main()
