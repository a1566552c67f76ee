"""The real game, driven headless through the automation driver: start-up (a store build's splash and
consent too), levels and settings, unlocks that outlive the process, host messages, the log and quitting."""

import tempfile
import unittest

import tiptoe_client
from tiptoe_client import Game


class GameTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tiptoe-acceptance-")
        self.data_dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def launch(self, *args):
        game = Game(tiptoe_client.BINARY, self.data_dir, *args)
        self.addCleanup(game.close)
        return game

    def test_launch_scene_hands_over_to_the_game_scene_on_the_first_frame(self):
        game = self.launch()
        self.assertEqual(game.ok("scene"), {"name": "ZkFirstScene", "index": 0})
        self.assertEqual(game.ok("get", static="Time.frameCount"), 0, "no frame before the first request")
        self.assertEqual(game.ok("step"), {"frame": 1, "time": 1 / 60, "unscaledTime": 1 / 60})
        self.assertEqual(game.ok("scene"), {"name": "Game", "index": 1})
        # The managers registered and moved to the persistent scene; their roots are addressable by path.
        found = game.ok("find", component="LevelMgr")
        self.assertEqual([(o["name"], o["path"], o["components"]) for o in found],
                         [("LevelMgr", "LevelMgr", ["Transform", "LevelMgr"])])
        self.assertEqual(game.ok("get", object=found[0]["id"], component="LevelMgr", field="levelDatas.2"),
                         {"asset": "Level03", "type": "LevelData"})

    def test_store_build_shows_the_splash_asks_for_consent_once_and_remembers_it(self):
        game = self.launch("--store", "vivo")
        # Three seconds of splash, counted in fixed steps: the 181st frame ends it.
        game.ok("step", frames=180)
        self.assertEqual(game.ok("scene")["name"], "ZkFirstScene")
        self.assertEqual(game.ok("find", component="Zk_authorize"), [])
        game.ok("step")
        dialogs = game.ok("find", component="Zk_authorize", active_only=True)
        self.assertEqual(len(dialogs), 1, "the first launch asks for consent")
        self.assertEqual(game.ok("scene")["name"], "ZkFirstScene", "no play before consent")
        game.ok("tap", object=dialogs[0]["path"] + "/First/Main/TrueBtn")
        self.assertEqual(game.ok("scene")["name"], "Game")
        self.assertEqual(game.ok("prefs", op="get", key="_ZkPrivacyAgree_"), "1")
        game.quit()

        again = self.launch("--store", "vivo")
        again.ok("step", frames=181)
        self.assertEqual(again.ok("scene")["name"], "Game", "consent is asked once")
        self.assertEqual(again.ok("find", component="Zk_authorize"), [])

    def test_levels_and_settings_read_and_change_through_fields_and_operations(self):
        game = self.launch()
        game.ok("step", frames=2)
        self.assertEqual([game.ok("get", component="LevelMgr", field="levelDatas.%d.IsLock" % i) for i in range(3)],
                         [False, True, True])
        self.assertEqual(game.ok("get", component="SettingMgr", field="Data.Level"), 1)
        self.assertEqual(game.ok("get", object="SettingMgr", component="SettingMgr", field="Data"),
                         {"asset": "SettingData", "type": "SettingData"})

        game.ok("call", component="LevelMgr", method="TurnLevel", args=[2])
        self.assertEqual(game.ok("get", component="SettingMgr", field="Data.Level"), 2)
        self.assertEqual(game.ok("call", component="LevelMgr", method="GetLevelInfo"), "小心桌上的瓶子，别吵醒猫")
        self.assertEqual(game.ok("set", component="SettingMgr", field="Data.Level", value=1), 1)
        self.assertIsNone(game.ok("call", component="LevelMgr", method="SetLevelIsOver"))
        self.assertEqual(game.ok("prefs", op="keys"), ["Level02"])
        self.assertEqual(game.ok("prefs", op="get", key="Level02"), 1)
        self.assertFalse(game.ok("get", component="LevelMgr", field="levelDatas.1.IsLock"))
        self.assertEqual(game.ok("get", component="SettingMgr", field="Data.Level"), 2)

        self.assertIn("LevelMgr.TurnLevel takes 1 argument(s), got 0",
                      game.error("call", component="LevelMgr", method="TurnLevel"))
        self.assertIn("expected an integer, got a string",
                      game.error("set", component="SettingMgr", field="Data.Level", value="two"))
        self.assertEqual(game.ok("get", component="SettingMgr", field="Data.Level"), 2)

    def test_an_unlock_outlives_the_process_and_a_fresh_folder_is_a_first_launch(self):
        game = self.launch()
        game.ok("step", frames=2)
        game.ok("call", component="LevelMgr", method="SetLevelIsOver")
        self.assertEqual(game.quit(), (None, 0))

        game = self.launch()
        game.ok("step", frames=2)  # LevelMgr reads the unlock keys before its first frame
        self.assertFalse(game.ok("get", component="LevelMgr", field="levelDatas.1.IsLock"))
        self.assertEqual(game.ok("get", component="SettingMgr", field="Data.Level"), 1, "the level is not stored")
        game.quit()

        with tempfile.TemporaryDirectory(prefix="tiptoe-fresh-") as fresh:
            game = Game(tiptoe_client.BINARY, fresh)
            try:
                game.ok("step", frames=2)
                self.assertTrue(game.ok("get", component="LevelMgr", field="levelDatas.1.IsLock"))
                self.assertEqual(game.ok("prefs", op="keys"), [])
                game.quit()
            finally:
                game.close()

    def test_host_messages_arrive_at_the_next_frame_and_the_log_shows_what_happened(self):
        game = self.launch()
        game.ok("step", frames=2)
        earlier = game.ok("log")
        since = earlier[-1]["index"] + 1 if earlier else 0
        # A message to a game operation: the unlock happens at step 1 of the next frame, not before.
        game.ok("host", object="LevelMgr", method="UnlockLv", arg="Level03")
        self.assertTrue(game.ok("get", component="LevelMgr", field="levelDatas.2.IsLock"))
        game.ok("step")
        self.assertFalse(game.ok("get", component="LevelMgr", field="levelDatas.2.IsLock"))
        self.assertEqual(game.ok("prefs", op="get", key="Level03"), 1)
        # The video answer reaches the persistent receiver the launch scene made; a message nobody
        # receives is reported in the log as a warning.
        game.ok("host", object="ViRazi", method="onVideoEnd", arg="1")
        game.ok("host", object="Nobody", method="onVideoEnd", arg="1")
        game.ok("step")
        lines = [{"kind": line["kind"], "text": line["text"]} for line in game.ok("log", since=since)]
        self.assertIn({"kind": 3, "text": " 激励视频成功！"}, lines)
        self.assertIn({"kind": 2, "text": 'host message onVideoEnd for "Nobody": no such receiver'}, lines)
        game.ok("log", clear=True)
        self.assertEqual(game.ok("log"), [])
        # The title's overlay asked for the age rating and the store, then the title screen for an
        # interstitial, the banner and the icon; nothing since.
        self.assertEqual([call["method"] for call in game.ok("host_calls", clear=True)],
                         ["getGameAge", "getNativePlatform", "showOtherInter", "showBanner", "showVivoIcon"])
        self.assertEqual(game.ok("host_calls"), [])
        self.assertIsNone(game.ok("host_set", returns={"getNativePlatform": "vivo"}, video_reply=1))

    def test_quit_answers_then_exits_zero_and_end_of_input_exits_zero_too(self):
        game = self.launch()
        self.assertEqual(game.quit(), (None, 0))
        self.assertEqual(game.process.stdout.read(), b"", "nothing after the answer to quit")

        game = self.launch()
        game.ok("step")
        game.process.stdin.close()
        self.assertEqual(game.process.wait(timeout=30), 0)


if __name__ == "__main__":
    tiptoe_client.main()
